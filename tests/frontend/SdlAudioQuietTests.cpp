// A machine without a sound card: the game says once that it runs without sound, and the sound
// library's own error printing stays out of the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

TEST(SdlAudioQuiet, NoSoundCardIsOneLogLineAndNoLibraryNoise) {
    // ALSA with a card number no machine has: the same failure as a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99", 1);
    TempFolder folder;
    std::string file = folder.File("stderr.txt");
    std::fflush(stderr);
    int saved = dup(2);
    FILE* capture = std::fopen(file.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), 2);
    bool device = true;
    {
        DiskAssets assets(LH_BUILD_ASSETS);
        SdlAudio audio(assets);
        device = audio.HasDevice();
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::ifstream in(file);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(device);
    EXPECT_EQ(Occurrences(log, "runs without sound"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "ALSA lib"), 0u) << log;
}

}  // namespace
}  // namespace lh::test
