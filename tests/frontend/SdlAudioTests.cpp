// What SdlAudio really mixes, recorded through SDL's disk audio driver: plays are heard, muted sources
// are not, and mute, pause, release and replacing act on the channels already playing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "DiskAssets.h"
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
    Recording() : assets(LH_BUILD_ASSETS), sounds(assets) {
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
