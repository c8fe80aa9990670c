/*
 * Generates music in blocks on the device's thread and writes it as 16-bit samples. The setters
 * only store atomics; Render() reads them at the start of each call and moves its own gain towards
 * the resulting target, sample by sample.
 */
#include "MusicStream.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lh {

namespace {

// A change of the music's level (mute, duck, pause) is eased over about this long: quick enough to
// feel at once, slow enough not to click.
constexpr double kEaseSeconds = 0.005;
// Below this level a pausing stream has faded out and stops moving on.
constexpr float kFadedOut = 1e-4F;
constexpr float kPcmFullScale = 32767.0F;

}  // namespace

// Derives the share of the remaining gap that the gain closes per sample: at 48000 Hz, 5 ms is 240
// samples, so about 0.0042, and 240 samples cover some 63% of a change.
MusicStream::MusicStream(synth::MusicScore score, uint64_t seed, int sampleRate, int channels)
    : generator(std::move(score), seed, sampleRate),
      channels(std::max(channels, 1)),
      ease(static_cast<float>(1.0 - std::exp(-1.0 / (kEaseSeconds * sampleRate)))),
      block(synth::MusicGenerator::kBlock) {}

void MusicStream::SetVolume(float v) {
    volume.store(std::clamp(v, 0.0F, 1.0F), std::memory_order_relaxed);
}

void MusicStream::SetMuted(bool on) {
    muted.store(on, std::memory_order_relaxed);
}

void MusicStream::SetDuck(float level) {
    duck.store(std::clamp(level, 0.0F, 1.0F), std::memory_order_relaxed);
}

void MusicStream::SetPaused(bool on) {
    paused.store(on, std::memory_order_relaxed);
}

void MusicStream::Fill(void* stream, uint8_t* bytes, int length) {
    auto& self = *static_cast<MusicStream*>(stream);
    const int frames = length / static_cast<int>(sizeof(int16_t)) / self.channels;
    self.Render(reinterpret_cast<int16_t*>(bytes), frames);
}

void MusicStream::Render(int16_t* out, int frames) {
    const bool stopping = paused.load(std::memory_order_relaxed);
    const float target = stopping || muted.load(std::memory_order_relaxed)
                             ? 0.0F
                             : volume.load(std::memory_order_relaxed) * duck.load(std::memory_order_relaxed);
    while (frames > 0) {
        // Tested before each block, so a pause first fades out. After that the generator is not
        // called and keeps its place, while the device still gets silence for the rest of its
        // buffer.
        if (stopping && gain < kFadedOut) {
            gain = 0;
            std::fill_n(out, frames * channels, int16_t{0});
            return;
        }
        const int count = std::min(frames, static_cast<int>(block.size()));
        generator.Render(std::span<float>(block.data(), static_cast<std::size_t>(count)));
        for (int i = 0; i < count; ++i) {
            gain += ease * (target - gain);
            // Clamping before scaling keeps the rounded value within int16_t.
            const float sample = std::clamp(block[static_cast<std::size_t>(i)] * gain, -1.0F, 1.0F);
            const auto pcm = static_cast<int16_t>(std::lround(sample * kPcmFullScale));
            for (int c = 0; c < channels; ++c) *out++ = pcm;
        }
        frames -= count;
    }
}

}  // namespace lh
