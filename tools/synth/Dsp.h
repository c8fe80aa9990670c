#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lh::synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

std::size_t SecondsToSamples(double seconds);
double MidiToFrequency(int midiNote);

// Every sound is shaped by this: a raised-cosine attack so nothing starts with a step, and a raised-cosine
// release that lands on exactly zero with zero slope, so a sound can be cut off at its end without a click.
struct Envelope {
    double attackSeconds = 0.0;
    double releaseSeconds = 0.0;
    double lengthSeconds = 0.0;

    double GainAt(double seconds) const;
};

// One sine component of a struck sound. Real bars and tines lose their upper partials much faster than
// the fundamental, which is what makes a tone sound soft rather than buzzy, so each partial decays on
// its own clock.
struct Partial {
    double frequencyRatio = 1.0;
    double amplitude = 1.0;
    double decaySeconds = 1.0;
    // How long the partial rings at full strength before its decay begins: a struck block of wood
    // holds its body for a few tens of milliseconds, where a bell starts dying at once.
    double holdSeconds = 0.0;
};

struct Timbre {
    std::vector<Partial> partials;
    double attackSeconds = 0.0;
    double releaseSeconds = 0.0;
};

// Renders a single struck note that lasts lengthSeconds, release included.
Buffer RenderTone(const Timbre& timbre, double frequency, double lengthSeconds, double gain);

// xorshift32: the sounds must come out bit-identical on every build, so no library random engine whose
// distributions may differ between standard library versions.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed);

    // Uniform in [-1, 1].
    float Next();

private:
    std::uint32_t state;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoffHz);

    float Process(float input);

private:
    double coefficient;
    double memory = 0.0;
};

void NormaliseToPeak(std::span<float> samples, double targetPeak);

double Peak(std::span<const float> samples);
double Rms(std::span<const float> samples);

}  // namespace lh::synth
