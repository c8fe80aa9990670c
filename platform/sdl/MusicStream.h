#pragma once
// The music as the sound device plays it: the generator's samples, made on the device's own thread as
// it asks for them, through one music gain (the music source's volume, its mute flag, and a duck level
// that lowers the music for a moment), eased so that no change of level clicks.

#include <atomic>
#include <cstdint>
#include <vector>

#include "MusicGenerator.h"

namespace lh {

class MusicStream {
public:
    // `channels`: the device's; the music is mono and every channel gets the same samples.
    MusicStream(synth::MusicScore score, uint64_t seed, int sampleRate, int channels);

    // The mixer's music hook: fills `bytes` bytes of signed 16-bit samples in the machine's order.
    // Runs on the sound device's thread; never allocates and never waits.
    static void Fill(void* stream, uint8_t* bytes, int length);

    // Any thread. The music's level is volume x (0 when muted) x duck.
    void SetVolume(float volume);
    void SetMuted(bool muted);
    // 1 plays the music at its level, 0.5 about 6 dB under it; held until set again.
    void SetDuck(float level);
    // A paused stream fades out within a few milliseconds and then stands still, to go on from there.
    void SetPaused(bool paused);

    const synth::MusicGenerator& Generator() const { return generator; }

private:
    void Render(int16_t* out, int frames);

    synth::MusicGenerator generator;
    const int channels;
    std::atomic<float> volume{1}, duck{1};
    std::atomic<bool> muted{false}, paused{false};
    float gain = 0;  // the level as it eases towards the one asked for; the device's thread's own
    const float ease;
    std::vector<float> block;
};

}  // namespace lh
