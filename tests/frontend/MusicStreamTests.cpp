// The music as the sound device takes it: the generator's samples through the one music gain (volume,
// mute and duck), on every channel, and a pause that stands the music still to go on where it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "MusicScore.h"
#include "MusicStream.h"

namespace lh::test {

namespace {

constexpr int Rate = 44100;

synth::MusicScore Score() {
    std::ifstream file(std::string(LH_BUILD_ASSETS) + "/sounds/music.score", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto score = synth::ParseScore(text.str(), error);
    EXPECT_TRUE(score) << error;
    return score.value_or(synth::MusicScore{});
}

// `frames` frames of `channels` channels, as the mixer's hook fills them.
std::vector<int16_t> Take(MusicStream& stream, int frames, int channels = 1) {
    std::vector<int16_t> out(static_cast<size_t>(frames * channels));
    MusicStream::Fill(&stream, reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(int16_t)));
    return out;
}

double Rms(const std::vector<int16_t>& s, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - from));
}

int LargestStep(const std::vector<int16_t>& s, size_t frames) {
    int largest = 0;
    for (size_t i = 1; i < frames; ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

TEST(MusicStream, PlaysTheGeneratorsMusicAtItsLevelOnEveryChannel) {
    synth::MusicGenerator plain(Score(), 5, Rate);
    std::vector<float> expected(Rate * 2);
    plain.Render(expected);

    MusicStream stereo(Score(), 5, Rate, 2);
    stereo.SetVolume(0.5F);
    auto samples = Take(stereo, Rate * 2, 2);
    double worst = 0;
    // After the first 100 ms, while the level eases in from silence.
    for (size_t i = Rate / 10; i < expected.size(); ++i) {
        EXPECT_EQ(samples[2 * i], samples[2 * i + 1]);
        worst = std::max(worst, std::fabs(samples[2 * i] - expected[i] * 0.5 * 32767.0));
    }
    EXPECT_LE(worst, 1.0) << "the music, at half its level, to the nearest 16-bit step";
    EXPECT_GT(Rms(samples), 300) << "and it is heard";
}

// Each change eases in within a few milliseconds, and then holds: muted is silence, a duck to 0.5 is
// 6 dB under the music, and the music plays on beneath it all.
TEST(MusicStream, MuteAndDuckReachTheMusicAtOnceWithoutAStep) {
    struct Case {
        const char* name;
        void (*change)(MusicStream&);
        double gain;  // of the music's level afterwards
    };
    const Case cases[] = {
        {"muted", [](MusicStream& s) { s.SetMuted(true); }, 0.0},
        {"ducked", [](MusicStream& s) { s.SetDuck(0.5F); }, 0.5},
        {"volume", [](MusicStream& s) { s.SetVolume(0.25F); }, 0.25},
        {"muted, then not", [](MusicStream& s) { s.SetMuted(true), s.SetMuted(false); }, 1.0},
    };
    for (const Case& c : cases) {
        MusicStream plain(Score(), 9, Rate, 1), changed(Score(), 9, Rate, 1);
        Take(plain, Rate * 3);
        Take(changed, Rate * 3);
        c.change(changed);
        auto a = Take(plain, Rate * 2), b = Take(changed, Rate * 2);
        // Stepped at once, the level would jump by as much as the music's size; eased, the changed music
        // moves no faster than the music itself.
        EXPECT_LE(LargestStep(b, Rate / 50), LargestStep(a, Rate / 50) + 50) << c.name << ": no click";
        const size_t settled = Rate / 20;
        EXPECT_NEAR(Rms(b, settled), c.gain * Rms(a, settled), 2.0) << c.name;
    }
}

TEST(MusicStream, APauseStandsTheMusicStillAndItGoesOnWhereItWas) {
    MusicStream paused(Score(), 2, Rate, 1);
    Take(paused, Rate);
    paused.SetPaused(true);
    auto fading = Take(paused, Rate / 10);
    auto still = Take(paused, Rate);
    EXPECT_EQ(Rms(still), 0.0) << "silent while paused";
    EXPECT_GT(std::abs(fading[0]), 0) << "it fades rather than stops dead";
    paused.SetPaused(false);
    auto after = Take(paused, Rate / 2);
    // It went on for the fade, a few blocks of the stream's, and no further: what follows is the music
    // from just after that.
    constexpr int Block = synth::MusicGenerator::kBlock;
    std::vector<float> afterFade(Rate / 2);
    int matched = -1;
    for (int extra = 0; extra < Rate / 10 && matched < 0; extra += Block) {
        synth::MusicGenerator probe(Score(), 2, Rate);
        std::vector<float> skip(static_cast<size_t>(Rate + extra));
        probe.Render(skip);
        probe.Render(afterFade);
        double worst = 0;
        for (size_t i = Rate / 10; i < afterFade.size(); ++i)
            worst = std::max(worst, std::fabs(after[i] - afterFade[i] * 32767.0));
        if (worst <= 1.0) matched = extra;
    }
    EXPECT_GE(matched, 0) << "after the pause the music goes on from where it stood";
    EXPECT_LE(matched, Rate / 20) << "within the 50 ms of its fade";
}

}  // namespace
}  // namespace lh::test
