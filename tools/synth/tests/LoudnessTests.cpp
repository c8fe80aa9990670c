// The measures of loudness, on signals whose figures are known.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"

namespace {

using namespace lh::synth;

// The volumes the game plays them at: a correct move's click (SoundClickItem) and the music source of
// the boot scene (assets/scenes/MainMenu.json).
constexpr double kClickVolume = 0.5;
constexpr double kMusicVolume = 0.5;
constexpr double kLoudWindowSeconds = 0.4;

Buffer Sine(double amplitude, double seconds) {
    Buffer b(SecondsToSamples(seconds));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) /
                                                       kSampleRate));
    return b;
}

TEST(Loudness, MeasuresKnownSignals) {
    const std::size_t window = SecondsToSamples(kLoudWindowSeconds);
    const std::size_t hop = SecondsToSamples(0.01);
    // A steady sine: RMS a/sqrt(2), everywhere.
    const Buffer steady = Sine(0.5, 2.0);
    EXPECT_NEAR(ToDb(Rms(steady)), ToDb(0.5 / std::sqrt(2.0)), 0.01);
    EXPECT_NEAR(LoudestWindowRms(steady, window, hop), 0.5 / std::sqrt(2.0), 1e-3);

    // Silence with a burst split across the loop's end and start (on the hop's grid): the loudest window
    // runs across the seam.
    Buffer split(SecondsToSamples(3.0), 0.0F);
    const Buffer burst = Sine(0.8, kLoudWindowSeconds);
    const std::size_t start = split.size() - 20 * hop;
    for (std::size_t i = 0; i < burst.size(); ++i) split[(start + i) % split.size()] = burst[i];
    EXPECT_NEAR(LoudestWindowRms(split, window, hop), 0.8 / std::sqrt(2.0), 1e-3);
    EXPECT_LT(LoudestWindowRms(split, window, hop), 0.8 / std::sqrt(2.0) + 1e-3);
}

}  // namespace
