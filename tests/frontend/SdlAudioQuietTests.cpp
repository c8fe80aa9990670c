// A machine without a sound card, or without the mixer's library: the game says once that it runs
// without sound, and the sound library's own error printing stays out of the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DiskAssets.h"
#include "ProgramRun.h"
#include "SdlAudio.h"

namespace lh::test {
namespace {

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What `run` writes on standard error.
std::string ErrorsOf(const std::function<void()>& run) {
    TempFolder folder;
    std::string file = folder.File("stderr.txt");
    std::fflush(stderr);
    int saved = dup(2);
    FILE* capture = std::fopen(file.c_str(), "w");
    EXPECT_NE(capture, nullptr);
    if (!capture) return {};
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SdlAudioQuiet, NoSoundCardIsOneLogLineAndNoLibraryNoise) {
    // ALSA with a card number no machine has: the same failure as a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99", 1);
    bool device = true;
    std::string log = ErrorsOf([&] {
        DiskAssets assets(LH_BUILD_ASSETS);
        SdlAudio audio(assets);
        device = audio.HasDevice();
    });
    EXPECT_FALSE(device);
    EXPECT_EQ(Occurrences(log, "runs without sound"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "ALSA lib"), 0u) << log;
}

// The mixer is loaded when the device opens: without its library the game says so once, naming it, and
// every play before and after is silent and harmless, as without a device.
TEST(SdlAudioQuiet, AMissingMixerLibraryIsOneLogLineAndSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string missing = "libSDL2_mixer-gone.so.0";
    bool device = true;
    std::string log = ErrorsOf([&] {
        DiskAssets assets(LH_BUILD_ASSETS);
        SoundStore sounds(assets);
        SoundId click = sounds.Find("click"), music = sounds.Find("music");
        ASSERT_TRUE(click && music);
        SdlAudio audio(assets, SdlAudio::Open::OnWorker, missing);
        audio.SetSounds(&sounds);
        audio.PlayOwn(1, music, 1, true, false);  // waits for the device
        audio.StartOpening();
        audio.WaitUntilReady();
        device = audio.HasDevice();
        audio.PlayOnce(2, click, 1, false);
        audio.PlayOwn(1, music, 1, true, false);
        audio.SetMuted(1, true);
        audio.SetPaused(true);
        audio.SetPaused(false);
        audio.Release(1);
        audio.Poll();
        EXPECT_FALSE(audio.PlaysMusic());
    });
    EXPECT_FALSE(device);
    EXPECT_EQ(Occurrences(log, "runs without sound"), 1u) << log;
    EXPECT_NE(log.find(missing), std::string::npos) << log;
}

}  // namespace
}  // namespace lh::test
