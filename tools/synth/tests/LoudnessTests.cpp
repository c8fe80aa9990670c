// The click as the game plays it against the music as the game plays it: peak, RMS, the music's
// loudest 400 ms and the jump in level where the music loop starts again.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"
#include "Sounds.h"

namespace {

using namespace lh::synth;

// The volumes the game plays them at: a correct move's click (SoundClickItem) and the music source of
// the boot scene (assets/scenes/MainMenu.json).
constexpr double kClickVolume = 0.5;
constexpr double kMusicVolume = 0.5;
constexpr double kLoudWindowSeconds = 0.4;
// A jump of level at the seam no larger than the music's own bar lines make (3 to 6 dB at a downbeat).
constexpr double kLargestSeamJumpDb = 6.0;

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
    EXPECT_NEAR(SeamJumpDb(steady, window), 0.0, 0.05);

    // Silence with a burst split across the loop's end and start (on the hop's grid): the loudest window
    // runs across the seam.
    Buffer split(SecondsToSamples(3.0), 0.0F);
    const Buffer burst = Sine(0.8, kLoudWindowSeconds);
    const std::size_t start = split.size() - 20 * hop;
    for (std::size_t i = 0; i < burst.size(); ++i) split[(start + i) % split.size()] = burst[i];
    EXPECT_NEAR(LoudestWindowRms(split, window, hop), 0.8 / std::sqrt(2.0), 1e-3);
    EXPECT_LT(LoudestWindowRms(split, window, hop), 0.8 / std::sqrt(2.0) + 1e-3);

    // A loop that fades to a tenth before its end starts again 20 dB louder.
    Buffer fading = Sine(1.0, 4.0);
    for (std::size_t i = 0; i < fading.size(); ++i)
        fading[i] *= static_cast<float>(std::pow(0.1, static_cast<double>(i) / static_cast<double>(fading.size())));
    EXPECT_NEAR(SeamJumpDb(fading, SecondsToSamples(0.05)), 20.0, 0.5);
}

TEST(Loudness, TheClickIsHeardOverTheLoudestMusicAndTheLoopHasNoDipAtItsSeam) {
    const Buffer click = MakeClick();
    const Buffer music = MakeMusic();
    const double clickPeakDb = ToDb(Peak(click) * kClickVolume);
    const double clickRmsDb = ToDb(Rms(click) * kClickVolume);
    const double musicPeakDb = ToDb(Peak(music) * kMusicVolume);
    const double musicRmsDb = ToDb(Rms(music) * kMusicVolume);
    const double musicLoudestDb =
        ToDb(LoudestWindowRms(music, SecondsToSamples(kLoudWindowSeconds), SecondsToSamples(0.01)) * kMusicVolume);
    const double seamJumpDb = SeamJumpDb(music, SecondsToSamples(kLoudWindowSeconds));
    std::printf("as played: click peak %.1f dB, RMS %.1f dB; music peak %.1f dB, RMS %.1f dB, loudest %.0f ms %.1f dB; "
                "seam jump %.1f dB\n",
                clickPeakDb, clickRmsDb, musicPeakDb, musicRmsDb, kLoudWindowSeconds * 1000, musicLoudestDb,
                seamJumpDb);
    EXPECT_GE(clickRmsDb, musicLoudestDb);
    EXPECT_LE(std::fabs(seamJumpDb), kLargestSeamJumpDb);
}

}  // namespace
