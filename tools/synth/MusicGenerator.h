#pragma once
// The game's music, made as it plays: the arranger's bars sung by a few soft voices, with the melody's
// echo, block by block at any sample rate. Rendering never allocates and costs a small, steady amount
// of work a sample, so it can run on the sound device's own thread.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "MusicArranger.h"
#include "MusicScore.h"

namespace lh::synth {

class MusicGenerator {
public:
    MusicGenerator(MusicScore score, std::uint64_t seed, int sampleRate);

    // Writes the next out.size() samples of the piece, mono, within (-1, 1).
    void Render(std::span<float> out);

    int SampleRate() const { return rate; }
    // Every note starts on the grid of sixteenths: this many samples apart.
    int SamplesPerStep() const { return samplesPerStep; }
    int SamplesPerBar() const { return samplesPerStep * score.StepsPerBar(); }

    // The most samples Render makes at once inside; longer requests are made of such blocks.
    static constexpr int kBlock = 256;
    static constexpr int kMostPartials = 6;

    struct Oscillator {
        // A damped complex phasor: each sample it turns by the partial's frequency, and once its hold
        // is over it also shrinks by the partial's decay. Its imaginary part is the partial's sound.
        double re = 0, im = 0;
        double holdRe = 0, holdIm = 0;
        double decayRe = 0, decayIm = 0;
        int holdLeft = 0;
    };

private:
    struct Voice {
        bool active = false;
        bool melody = false;
        int partials = 0;
        std::array<Oscillator, kMostPartials> oscillators;
        int age = 0, length = 0, attack = 0, release = 0;
        float gain = 0;
    };

    void NextBlock();
    void StartStep();
    void StartNote(const MusicEvent& event);
    void RenderBlock(float* out, int count);
    void RenderVoice(Voice& voice, int count);
    float Limit(float sample) const;

    MusicScore score;
    MusicArranger arranger;
    int rate;
    int samplesPerStep;
    int step = 0;  // of the bar
    int sampleInStep = 0;
    const ArrangedBar* bar = nullptr;
    std::size_t nextEvent = 0;
    std::vector<Voice> voices;
    std::array<float, kBlock> voiceBuffer{};
    std::array<float, kBlock> melodyBus{}, accompanimentBus{};
    // The last block made, and how much of it Render has handed out.
    std::array<float, kBlock> block{};
    std::size_t blockSize = 0, blockRead = 0;
    // The melody's last samples, for its echo.
    std::vector<float> echoLine;
    std::size_t echoWrite = 0;
    int echoDelay = 0;
    float echoLevel = 0, echoTarget = 0, echoEase = 0;
};

}  // namespace lh::synth
