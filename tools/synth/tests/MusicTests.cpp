// The music the game makes as it plays: its score as read from the game's assets, the same music for
// the same seed however it is asked for, and an hour of it rendered as the device would take it,
// checked for clipping, gaps, steady loudness and repeats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"
#include "MusicAnalysis.h"
#include "MusicArranger.h"
#include "MusicGenerator.h"
#include "MusicScore.h"
#include "Sounds.h"

namespace {

using namespace lh::synth;

std::string ShippedScoreText() {
    std::ifstream file(std::string(LH_SOURCE_ASSETS) + "/sounds/music.score", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

const MusicScore& ShippedScore() {
    static const MusicScore score = [] {
        std::string error;
        auto parsed = ParseScore(ShippedScoreText(), error);
        EXPECT_TRUE(parsed) << error;
        return parsed.value_or(MusicScore{});
    }();
    return score;
}

Buffer Render(std::uint64_t seed, double seconds, int rate = kSampleRate) {
    MusicGenerator music(ShippedScore(), seed, rate);
    Buffer out(static_cast<std::size_t>(seconds * rate));
    music.Render(out);
    return out;
}

// A small score every bad case below spoils in one place.
const char* const kGoodScore = R"({
  "tempo": 90, "beatsPerBar": 4, "scale": ["C", "D", "E", "G", "A"], "melodyVoices": ["musicbox"],
  "chords": {"C": {"bass": "C3", "fifth": "G3", "tones": ["E4", "G4"]}},
  "accompaniments": [{"name": "a", "voice": "pad", "hits": "bass 0 8, chord 8 8"}],
  "phrases": [{"name": "One", "chords": "C", "melody": ["E5 4, G5 4, - 8"]},
              {"name": "Two", "chords": "C", "melody": ["C5 16"]}]
})";

std::string Spoil(const std::string& from, const std::string& to) {
    std::string text = kGoodScore;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(MusicScore, ReadsTheShippedScoreAndANamedFaultInABadOne) {
    std::string error;
    ASSERT_TRUE(ParseScore(ShippedScoreText(), error)) << error;
    ASSERT_TRUE(ParseScore(kGoodScore, error)) << error;
    auto small = *ParseScore(kGoodScore, error);
    EXPECT_EQ(small.phrases[0].bars[0].size(), 2u) << "the rest is no note";
    EXPECT_EQ(small.phrases[0].bars[0][1].midi, 79) << "G5";
    EXPECT_EQ(small.phrases[0].bars[0][1].startStep, 4);

    struct Case {
        std::string text;
        std::string named;
    };
    const Case cases[] = {
        {"{", "not JSON"},
        {Spoil("\"tempo\": 90", "\"tempo\": 900"), "tempo"},
        {Spoil("\"E5 4, G5 4, - 8\"", "\"E5 4, G5 4, - 4\""),
         "phrases[0].melody[0]: expected a bar of 16 sixteenths, got 12"},
        {Spoil("\"E5 4, G5 4, - 8\"", "\"E5 4, H5 4, - 8\""), "a note such as \"E5\", got \"H5\""},
        {Spoil("\"E5 4, G5 4, - 8\"", "\"E5 4 G5 4, - 8\""), "phrases[0].melody[0]"},
        {Spoil("\"chords\": \"C\", \"melody\": [\"C5", "\"chords\": \"F\", \"melody\": [\"C5"),
         "phrases[1].chords: expected chords named in \"chords\", got \"F\""},
        {Spoil("\"chords\": \"C\", \"melody\": [\"C5", "\"chords\": \"C C\", \"melody\": [\"C5"), "one chord for each"},
        {Spoil("\"musicbox\"", "\"kazoo\""), "melodyVoices: expected a voice"},
        {Spoil("chord 8 8", "chord 8 9"), "accompaniments[0].hits: expected hits inside the bar"},
        {Spoil("chord 8 8", "tone9 8 8"), "expected a part"},
        {Spoil("\"C3\"", "\"C9\""), "chords.C.bass"},
        {Spoil(",\n              {\"name\": \"Two\", \"chords\": \"C\", \"melody\": [\"C5 16\"]}", ""),
         "at least two phrases"},
        {Spoil("\"beatsPerBar\": 4, ", ""), "a field \"beatsPerBar\""},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ParseScore(c.text, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << "got: " << error;
        EXPECT_EQ(ScoreProblem(c.text).value_or(""), error);
    }
}

TEST(MusicGenerator, TheSameSeedGivesTheSameMusicHoweverItIsAskedFor) {
    const Buffer once = Render(7, 40);
    // The sound device asks for blocks of its own size, and not always the same one.
    MusicGenerator pieces(ShippedScore(), 7, kSampleRate);
    Buffer inPieces(once.size());
    const std::size_t sizes[] = {1, 511, 4096, 7, 1024, 333, 257};
    for (std::size_t at = 0, i = 0; at < inPieces.size(); ++i) {
        const std::size_t n = std::min(sizes[i % std::size(sizes)], inPieces.size() - at);
        pieces.Render(std::span<float>(inPieces.data() + at, n));
        at += n;
    }
    EXPECT_EQ(once, inPieces);
    EXPECT_EQ(once, Render(7, 40));

    // Other seeds, other music from the first bars on.
    const Buffer other = Render(8, 40);
    double difference = 0;
    for (std::size_t i = 0; i < once.size(); ++i) difference += std::fabs(once[i] - other[i]);
    EXPECT_GT(difference / static_cast<double>(once.size()), 0.01);
}

TEST(MusicArranger, EveryPhraseVoiceAndPatternIsHeardAndNoPhraseFollowsItself) {
    const MusicScore& score = ShippedScore();
    MusicArranger arranger(score, 3);
    std::set<int> phrases;
    std::set<MusicVoice> voices;
    int previous = -2, changes = 0, restingBars = 0;
    // About an hour at 90 beats a minute.
    for (int bar = 0; bar < 1350; ++bar) {
        const ArrangedBar& b = arranger.NextBar();
        const int phrase = arranger.PhraseOfLastBar();
        if (phrase >= 0 && phrase != previous) {
            phrases.insert(phrase);
            ++changes;
        }
        bool melody = false;
        for (const MusicEvent& e : b.events) {
            voices.insert(e.voice);
            melody = melody || e.melody;
            EXPECT_TRUE(std::count(score.scale.begin(), score.scale.end(), e.midi % 12))
                << "MIDI note " << e.midi << " in bar " << bar << " is outside the scale";
            EXPECT_GE(e.startStep, 0);
            EXPECT_LE(e.startStep + e.lengthSteps, score.StepsPerBar());
        }
        restingBars += melody ? 0 : 1;
        if (phrase >= 0) previous = phrase;
    }
    EXPECT_EQ(phrases.size(), score.phrases.size());
    EXPECT_EQ(voices.size(), 7u) << "three melody voices, the bass and three for the chords";
    EXPECT_GT(changes, 250);
    EXPECT_GT(restingBars, 20) << "the melody rests now and then";
}

// A 4th-order Butterworth high-pass (two biquads), to weigh what is heard above a frequency.
double RmsAbove(const Buffer& samples, double hz) {
    double rms = 0;
    Buffer x = samples;
    for (const double q : {0.5412, 1.3066}) {
        const double w = 2 * std::numbers::pi * hz / kSampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& s : x) {
            const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = s, y2 = y1, y1 = y;
            s = static_cast<float>(y);
        }
    }
    rms = Rms(x);
    return rms;
}

TEST(MusicGenerator, HasOvertonesAbove4kHzAndPlaysAtTheDevicesRate) {
    const Buffer music = Render(1, 60);
    const double above = ToDb(RmsAbove(music, 4000)) - ToDb(Rms(music));
    std::printf("above 4 kHz: %.1f dB under the whole\n", above);
    // The recorded loop this music replaced had 43 dB less above 4 kHz than in all.
    EXPECT_GT(above, -38.0) << "soft, but not only below 4 kHz";
    EXPECT_LT(above, -15.0) << "soft";

    // A device at 48 kHz gets the same piece: its bars last as long.
    MusicGenerator at48(ShippedScore(), 1, 48000);
    MusicGenerator at44(ShippedScore(), 1, 44100);
    EXPECT_NEAR(static_cast<double>(at48.SamplesPerBar()) / 48000, static_cast<double>(at44.SamplesPerBar()) / 44100,
                1e-3);
    const Buffer high = Render(1, 20, 48000);
    EXPECT_NEAR(ToDb(Rms(high)), ToDb(Rms(Buffer(music.begin(), music.begin() + 20 * kSampleRate))), 0.5);
}

// The volumes the game plays them at: a correct move's click (SoundClickItem) and the music source of
// the boot scene (assets/scenes/MainMenu.json).
constexpr double kClickVolume = 0.3;
constexpr double kMusicVolume = 0.5;
constexpr double kLoudWindowSeconds = 0.4;

TEST(MusicGenerator, TheClickIsHeardOverItsLoudestMoments) {
    const Buffer click = MakeClick();
    const Buffer music = Render(1, 120);
    const double clickRmsDb = ToDb(Rms(click) * kClickVolume);
    const double musicLoudestDb =
        ToDb(LoudestWindowRms(music, SecondsToSamples(kLoudWindowSeconds), SecondsToSamples(0.01)) * kMusicVolume);
    std::printf("as played: click RMS %.1f dB; music peak %.1f dB, RMS %.1f dB, loudest %.0f ms %.1f dB\n", clickRmsDb,
                ToDb(Peak(music) * kMusicVolume), ToDb(Rms(music) * kMusicVolume), kLoudWindowSeconds * 1000,
                musicLoudestDb);
    EXPECT_GE(clickRmsDb, musicLoudestDb);
}

// The checks of the hour find what they look for: a stretch copied later, a gap, a loud spike.
TEST(MusicAnalysis, FindsARepeatAGapAndThePeak) {
    constexpr int kGrid = 4410;
    NoiseSource noise(99);
    Buffer samples(static_cast<std::size_t>(90 * kSampleRate));
    for (float& s : samples) s = 0.1F * noise.Next();
    // 25 s from 10 s on come again from 50 s on; 0.3 s of silence at 80 s; one sample at 0.9.
    std::copy_n(samples.begin() + 10 * kSampleRate, 25 * kSampleRate, samples.begin() + 50 * kSampleRate);
    std::fill_n(samples.begin() + 80 * kSampleRate, static_cast<std::size_t>(0.3 * kSampleRate), 0.0F);
    samples[static_cast<std::size_t>(85 * kSampleRate)] = 0.9F;
    MusicAnalysis analysis(kSampleRate, kGrid, kGrid);
    for (std::size_t at = 0; at < samples.size(); at += 1000)
        analysis.Add(std::span<const float>(samples).subspan(at, std::min<std::size_t>(1000, samples.size() - at)));
    const MusicReport r = analysis.Report();
    EXPECT_NEAR(r.longestRepeatSeconds, 25.0, 0.2);
    EXPECT_NEAR(r.repeatStartSeconds, 10.0, 0.2);
    EXPECT_NEAR(r.repeatLagSeconds, 40.0, 0.01);
    EXPECT_NEAR(r.longestGapSeconds, 0.3, 0.01);
    EXPECT_NEAR(r.peakDb, ToDb(0.9), 0.01);
    EXPECT_LT(r.quietestDb, -60.0) << "the silent stretch holds quiet 100 ms windows";
}

// An hour of the music as the sound device would take it, from one seed. The sanitizer build, some
// forty times slower, renders the first five minutes.
#ifdef NDEBUG
constexpr double kHourSeconds = 3600;
#else
constexpr double kHourSeconds = 300;
#endif
constexpr double kHighestPeakDb = -1.0;
constexpr double kLoudnessBandDb = 12.0;
constexpr double kLongestRepeatSeconds = 20.0;
// A break in the music longer than this would be heard as a gap, not as the space between two notes.
constexpr double kLongestGapSeconds = 0.05;

TEST(MusicGenerator, AnHourHasNoClippingNoGapsSteadyLoudnessAndNoRepeatOf20Seconds) {
    MusicGenerator music(ShippedScore(), 1, kSampleRate);
    MusicAnalysis analysis(kSampleRate, music.SamplesPerStep(), static_cast<std::size_t>(music.SamplesPerBar()));
    // The size of a sound device's buffer.
    Buffer block(1024);
    for (double done = 0; done < kHourSeconds * kSampleRate; done += static_cast<double>(block.size())) {
        music.Render(block);
        analysis.Add(block);
    }
    const MusicReport r = analysis.Report();
    std::printf(
        "%.0f s: peak %.1f dBFS; 100 ms RMS %.1f to %.1f dB (band %.1f dB); longest gap %.3f s; longest "
        "repeat %.1f s (from %.1f s, again %.1f s later)\n",
        r.seconds, r.peakDb, r.quietestDb, r.loudestDb, r.loudestDb - r.quietestDb, r.longestGapSeconds,
        r.longestRepeatSeconds, r.repeatStartSeconds, r.repeatLagSeconds);
    EXPECT_LT(r.peakDb, kHighestPeakDb);
    EXPECT_LE(r.loudestDb - r.quietestDb, kLoudnessBandDb);
    EXPECT_LT(r.longestGapSeconds, kLongestGapSeconds);
    EXPECT_LT(r.longestRepeatSeconds, kLongestRepeatSeconds);
}

}  // namespace
