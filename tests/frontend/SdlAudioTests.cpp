// What SdlAudio really mixes, recorded through SDL's disk audio driver: plays are heard, muted sources
// are not, and mute, pause, release and replacing act on the channels already playing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "DiskAssets.h"
#include "MusicDuck.h"
#include "ProgramRun.h"
#include "SdlAudio.h"

namespace lh::test {

namespace {

constexpr int Rate = 44100;
// Well above the noise of a silent mix (which is exactly 0) and well below the click's peak.
constexpr int Audible = 1000;

// The game's generated sounds, and the mixed output of one SdlAudio written to a file.
class Recording {
public:
    explicit Recording(const std::string& assetFolder = LH_BUILD_ASSETS) : assets(assetFolder), sounds(assets) {
        file = folder.File("mix.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        click = sounds.Find("click");
        music = sounds.Find("music");
    }

    // Runs `play` against a fresh SdlAudio and returns the samples it mixed (16-bit, mono at 44100 Hz).
    // Opened on a worker, the device is up only once `play` has waited for it.
    std::vector<int16_t> Record(const std::function<void(SdlAudio&)>& play, SdlAudio::Open when = SdlAudio::Open::Now) {
        {
            SdlAudio audio(assets, when);
            if (when == SdlAudio::Open::Now) {
                EXPECT_TRUE(audio.HasDevice()) << SDL_GetError();
            }
            audio.SetSounds(&sounds);
            play(audio);
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    TempFolder folder;
    std::string file;
    DiskAssets assets;
    SoundStore sounds;
    SoundId click, music;
};

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

// The longest stretch of exact silence after the first audible sample: where it starts and how long it is.
std::pair<size_t, size_t> LongestSilence(const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i < s.size() && std::abs(static_cast<int>(s[i])) < Audible) ++i;
    size_t bestStart = s.size(), bestLength = 0, start = i, length = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == 0) {
            if (length++ == 0) start = i;
            if (length > bestLength) {
                bestLength = length;
                bestStart = start;
            }
        } else {
            length = 0;
        }
    }
    return {bestStart, bestLength};
}

void Wait(int ms) {
    SDL_Delay(static_cast<Uint32>(ms));
}

// Waits as the window's loop does: polling the audio once a frame.
void Frames(SdlAudio& audio, int ms) {
    for (int t = 0; t < ms; t += 16) {
        audio.Poll();
        Wait(16);
    }
}

}  // namespace

TEST(SdlAudio, PlaysAreHeardUnlessTheirSourceIsMuted) {
    struct Case {
        const char* name;
        std::function<void(SdlAudio&, SoundId)> play;
        bool audible;
    };
    const Case cases[] = {
        {"a click", [](SdlAudio& a, SoundId c) { a.PlayOnce(1, c, 1, false); }, true},
        {"a click from a muted source", [](SdlAudio& a, SoundId c) { a.PlayOnce(1, c, 1, true); }, false},
        {"a click at volume 0", [](SdlAudio& a, SoundId c) { a.PlayOnce(1, c, 0, false); }, false},
        {"the looping own clip of a muted source", [](SdlAudio& a, SoundId c) { a.PlayOwn(1, c, 1, true, true); },
         false},
        {"a source muted after its play was asked",
         [](SdlAudio& a, SoundId c) {
             a.PlayOwn(1, c, 1, true, false);
             a.SetMuted(1, true);
         },
         false},
        {"a muted source leaves another one heard",
         [](SdlAudio& a, SoundId c) {
             a.PlayOwn(1, c, 1, true, true);
             a.PlayOnce(2, c, 1, false);
         },
         true},
        {"releasing a source lets its one-shot finish",
         [](SdlAudio& a, SoundId c) {
             a.PlayOnce(1, c, 1, false);
             a.Release(1);
         },
         true},
        {"a clip that does not exist", [](SdlAudio& a, SoundId) { a.PlayOnce(1, SoundId{99}, 1, false); }, false},
    };
    Recording recording;
    ASSERT_TRUE(recording.click);
    for (const Case& c : cases) {
        auto samples = recording.Record([&](SdlAudio& audio) {
            c.play(audio, recording.click);
            Wait(300);
        });
        ASSERT_GT(samples.size(), static_cast<size_t>(Rate / 10)) << c.name;
        if (c.audible)
            EXPECT_GT(Peak(samples), Audible) << c.name;
        else
            EXPECT_EQ(Peak(samples), 0) << c.name;
    }
}

// The music ships as its score and is made as it plays: nothing recorded ships beside it. Ducked, the
// same music (the same seed) is heard 6 dB under.
TEST(SdlAudio, TheMusicIsMadeFromItsScoreHeardAndDucked) {
    Recording recording;
    SoundId music = recording.sounds.Find("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(recording.sounds.Path(music), "sounds/music.score");
    EXPECT_FALSE(recording.assets.Exists("sounds/music.ogg")) << "the recorded music must not ship";
    EXPECT_FALSE(recording.assets.Exists("sounds/music.wav"));
    std::vector<double> levels;
    for (float duck : {1.0F, 0.5F}) {
        auto samples = recording.Record([&](SdlAudio& audio) {
            audio.SetMusicSeed(3);
            audio.SetMusicDuck(duck);
            audio.PlayOwn(1, music, 1, true, false);
            EXPECT_TRUE(audio.PlaysMusic());
            Wait(1500);
        });
        ASSERT_GT(samples.size(), static_cast<size_t>(Rate));
        EXPECT_GT(Peak(samples), Audible);
        // The first second: the recordings may end a buffer apart.
        double sum = 0;
        for (int i = 0; i < Rate; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / Rate));
    }
    EXPECT_NEAR(20 * std::log10(levels[1] / levels[0]), -6.0, 0.5);
}

// A change the game makes to its own looping clip 1: `stop` silences it, `resume` (where there is one)
// brings it back.
struct LoopChange {
    const char* name;
    std::function<void(SdlAudio&, SoundId)> stop;
    std::function<void(SdlAudio&)> resume;  // none: silent to the end
};

// Loops `clip` as own clip 1 for `playMs`, makes the change, waits, resumes for `playMs` more where the
// change resumes; `playing` checks the clip while it plays. It must be heard, then silent, then heard again
// or silent to the end.
void ExpectLoopChange(Recording& recording, SoundId clip, int playMs, const LoopChange& c,
                      const std::function<void(SdlAudio&)>& playing = {}) {
    auto samples = recording.Record([&](SdlAudio& audio) {
        audio.PlayOwn(1, clip, 1, true, false);
        if (playing) playing(audio);
        Wait(playMs);
        c.stop(audio, clip);
        Wait(450);
        if (c.resume) {
            c.resume(audio);
            Wait(playMs);
        }
    });
    auto [start, length] = LongestSilence(samples);
    EXPECT_GT(Peak(samples, 0, start), Audible) << c.name << ": heard before";
    // A loop this short repeats well within this, so silence this long is the change taking hold.
    EXPECT_GT(length, static_cast<size_t>(Rate * 3 / 10)) << c.name;
    if (c.resume)
        EXPECT_GT(Peak(samples, start + length), Audible) << c.name << ": heard again after";
    else
        EXPECT_EQ(start + length, samples.size()) << c.name << ": silent to the end";
}

// What the game does to any of its loops.
std::vector<LoopChange> MutePauseRelease() {
    return {
        {"mute, then unmute", [](SdlAudio& a, SoundId) { a.SetMuted(1, true); },
         [](SdlAudio& a) { a.SetMuted(1, false); }},
        {"pause, then resume", [](SdlAudio& a, SoundId) { a.SetPaused(true); },
         [](SdlAudio& a) { a.SetPaused(false); }},
        {"release", [](SdlAudio& a, SoundId) { a.Release(1); }, nullptr},
    };
}

TEST(SdlAudio, ChangesReachTheLoopAlreadyPlaying) {
    std::vector<LoopChange> cases = MutePauseRelease();
    cases.push_back(
        {"a new own clip that does not loop replaces the loop",
         [](SdlAudio& a, SoundId c) { a.PlayOwn(1, c, 1, false, false); }, nullptr});
    Recording recording;
    ASSERT_TRUE(recording.click);
    // The click repeats every 90 ms.
    for (const LoopChange& c : cases) ExpectLoopChange(recording, recording.click, 250, c);
}

// The music is made as the device plays it; what the game does to it reaches it.
TEST(SdlAudio, TheMadeMusicIsMutedPausedAndReleased) {
    Recording recording;
    ASSERT_TRUE(recording.music);
    for (const LoopChange& c : MutePauseRelease())
        ExpectLoopChange(recording, recording.music, 400, c,
                         [&](SdlAudio& audio) { EXPECT_TRUE(audio.PlaysMusic()) << c.name; });
}

// Opened on a worker, the device comes up while the game's first frames run: what the game asked of its
// own clips meanwhile holds once it is there; a click asked before is not heard late. Each case is a
// real-time recording of its own, run as a test of its own so that they run side by side.
struct AskedBefore {
    const char* name;  // a test name
    std::function<void(SdlAudio&, const Recording&)> ask;
    bool audible;
};

class OwnClipsAskedForBeforeTheDeviceIsOpen : public ::testing::TestWithParam<AskedBefore> {};

TEST_P(OwnClipsAskedForBeforeTheDeviceIsOpen, StartOnceItIs) {
    const AskedBefore& c = GetParam();
    Recording recording;
    bool device = false;
    auto samples = recording.Record(
        [&](SdlAudio& audio) {
            c.ask(audio, recording);
            EXPECT_FALSE(audio.HasDevice()) << "nothing is opened before it is asked";
            audio.StartOpening();
            Frames(audio, 1200);
            device = audio.HasDevice();
        },
        SdlAudio::Open::OnWorker);
    EXPECT_TRUE(device);
    if (c.audible)
        EXPECT_GT(Peak(samples), Audible);
    else
        EXPECT_EQ(Peak(samples), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SdlAudio, OwnClipsAskedForBeforeTheDeviceIsOpen,
    ::testing::Values(
        AskedBefore{"TheMusic", [](SdlAudio& a, const Recording& r) { a.PlayOwn(1, r.music, 1, true, false); }, true},
        AskedBefore{"TheMusicMuted", [](SdlAudio& a, const Recording& r) { a.PlayOwn(1, r.music, 1, true, true); },
                    false},
        AskedBefore{"TheMusicMutedAfterItWasAskedFor",
                    [](SdlAudio& a, const Recording& r) {
                        a.PlayOwn(1, r.music, 1, true, false);
                        a.SetMuted(1, true);
                    },
                    false},
        AskedBefore{"TheMusicReleased",
                    [](SdlAudio& a, const Recording& r) {
                        a.PlayOwn(1, r.music, 1, true, false);
                        a.Release(1);
                    },
                    false},
        AskedBefore{"ALoopingClick", [](SdlAudio& a, const Recording& r) { a.PlayOwn(1, r.click, 1, true, false); },
                    true},
        AskedBefore{"AOneShotClick", [](SdlAudio& a, const Recording& r) { a.PlayOnce(1, r.click, 1, false); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged files in the sounds folder are preloaded like the rest and fail to decode; the preloader's
// thread takes SDL's per-thread error text with it when it ends. In the sanitizer build LeakSanitizer
// fails this test when that text stays behind (as it did on a plain std::thread).
TEST(SdlAudio, DamagedFilesInTheFolderLeaveNothingBehind) {
    TempFolder folder;
    std::string file = folder.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    DiskAssets assets(std::string(LH_FIXTURES) + "/content");  // sounds/cut.wav and sounds/notpcm.wav
    ASSERT_EQ(assets.List("sounds", ".wav").size(), 2u);
    SoundStore sounds(assets);
    EXPECT_FALSE(sounds.Find("cut"));
    SdlAudio audio(assets);
    ASSERT_TRUE(audio.HasDevice()) << SDL_GetError();
    audio.SetSounds(&sounds);
    audio.PlayOnce(1, sounds.Find("notpcm"), 1, false);
}

// A steady 440 Hz tone of `amplitude` as a 16-bit mono WAV file: music whose level is the same everywhere.
void WriteTone(const std::string& path, double amplitude, double seconds) {
    auto n = static_cast<uint32_t>(seconds * Rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(amplitude * 32767 * std::sin(2 * M_PI * 440.0 * i / Rate))));
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// The music dips about 6 dB under a click and comes back once it is over; a muted click dips nothing. The
// music here is a looping steady tone, so its level before, under and after the click can be compared.
TEST(SdlAudio, TheMusicDipsUnderAClickAndComesBack) {
    TempFolder content;
    std::filesystem::create_directories(content.File("sounds"));
    WriteTone(content.File("sounds/tone.wav"), 0.3, 1.0);
    std::filesystem::copy_file(std::string(LH_BUILD_ASSETS) + "/sounds/click.wav", content.File("sounds/click.wav"));
    for (bool mutedClick : {false, true}) {
        Recording recording(content.File(""));
        SoundId tone = recording.sounds.Find("tone");
        ASSERT_TRUE(tone && recording.click);
        auto samples = recording.Record([&](SdlAudio& audio) {
            audio.PlayOwn(1, tone, 1, true, false);
            Frames(audio, 400);
            audio.PlayOnce(2, recording.click, 0.5f, mutedClick);
            EXPECT_LT(audio.MusicGain(), mutedClick ? 1.01 : 0.6);
            Frames(audio, 1000);
        });
        // The tone's level, 10 ms at a time, from the first one heard on.
        const size_t hop = Rate / 100;
        size_t first = 0;
        while (first < samples.size() && std::abs(static_cast<int>(samples[first])) < Audible) ++first;
        ASSERT_LT(first + 130 * hop, samples.size());
        double steady = Rms(samples, first + 10 * hop, first + 30 * hop);
        // The click: the first stretch of 10 ms well off the tone's level.
        size_t click = first + 30 * hop;
        while (click + hop < samples.size() && std::fabs(Db(Rms(samples, click, click + hop) / steady)) < 1.5) click += hop;
        if (mutedClick) {
            EXPECT_GE(click + hop, samples.size()) << "a muted click leaves the music as it was";
            continue;
        }
        ASSERT_LT(click + 100 * hop, samples.size()) << "the click is heard";
        // Under the hold, past the click's 100 ms, the tone alone plays about 6 dB down.
        double held = Rms(samples, click + 11 * hop, click + 14 * hop);
        EXPECT_NEAR(Db(held / steady), MusicDuck::DepthDb, 1.0);
        // Well after the release it is back where it was, and it never jumped up past it on the way.
        double back = Rms(samples, click + 60 * hop, click + 80 * hop);
        EXPECT_NEAR(Db(back / steady), 0.0, 0.5);
        for (size_t at = click + 14 * hop; at < click + 60 * hop; at += hop)
            EXPECT_LT(Db(Rms(samples, at, at + hop) / steady), 0.5) << "at " << (at - click) / hop * 10 << " ms";
    }
}

// The dip's shape: down at once, held while the click sounds, back up in dB without a step; a second
// effect during the way back dips again.
TEST(MusicDuck, DipsHoldsAndComesBack) {
    MusicDuck duck;
    EXPECT_EQ(duck.Gain(5.0), 1.0) << "no effect yet";
    duck.Start(10.0);
    const double down = std::pow(10.0, MusicDuck::DepthDb / 20);
    struct Case {
        double after, db;
    };
    const Case cases[] = {{0, MusicDuck::DepthDb}, {MusicDuck::HoldSeconds, MusicDuck::DepthDb},
                          {MusicDuck::HoldSeconds + MusicDuck::ReleaseSeconds / 2, MusicDuck::DepthDb / 2},
                          {MusicDuck::HoldSeconds + MusicDuck::ReleaseSeconds, 0}, {2.0, 0}};
    for (const Case& c : cases) EXPECT_NEAR(Db(duck.Gain(10.0 + c.after)), c.db, 1e-6) << c.after << " s after";
    EXPECT_TRUE(duck.Active(10.2));
    EXPECT_FALSE(duck.Active(10.0 + MusicDuck::HoldSeconds + MusicDuck::ReleaseSeconds));
    double previous = down;
    for (double t = MusicDuck::HoldSeconds; t <= MusicDuck::HoldSeconds + MusicDuck::ReleaseSeconds; t += 0.01) {
        double g = duck.Gain(10.0 + t);
        EXPECT_GE(g, previous - 1e-12);
        EXPECT_LT(Db(g / previous), 0.25) << "a step a listener would hear, at " << t << " s";
        previous = g;
    }
    duck.Start(10.3);
    EXPECT_NEAR(duck.Gain(10.35), down, 1e-9);
}

TEST(SdlAudio, WithoutADeviceEveryCallIsHarmless) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DiskAssets assets(LH_BUILD_ASSETS);
    SoundStore sounds(assets);
    SdlAudio audio(assets);
    EXPECT_FALSE(audio.HasDevice());
    audio.SetSounds(&sounds);
    SoundId click = sounds.Find("click");
    audio.PlayOnce(1, click, 1, false);
    audio.PlayOwn(1, click, 1, true, false);
    audio.SetMuted(1, true);
    audio.SetPaused(true);
    audio.SetPaused(false);
    audio.Release(1);
}

}  // namespace lh::test
