// --watch, for authors: the window restarts the scene when one of its files changes; an edit that breaks
// the content is reported in one line and the last good scene runs on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "PrivateDisplay.h"
#include "ProgramRun.h"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a whole file at once, as an editor saving it does: a new file put in the old one's place.
void Save(const fs::path& file, const std::string& text) {
    fs::path next = file.string() + ".saving";
    std::ofstream(next) << text;
    fs::rename(next, file);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The pixels of the red frame round the picture while an edit is refused.
size_t FramePixels(const ScreenPixels& screen) {
    return static_cast<size_t>(std::count(screen.pixels.begin(), screen.pixels.end(), 0xDC1E1Eu));
}

TEST(Watch, AGoodEditRestartsTheSceneAndABadOneIsReportedWhileTheLastGoodSceneRunsOn) {
    TempFolder folder;
    const std::string screenDir = folder.File("");
    PrivateDisplay display(640, 480, screenDir);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    const fs::path assets = folder.File("assets");
    fs::copy(std::string(LH_FIXTURES) + "/frontend/assets", assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "Shapes.json";
    const std::string good = ReadFile(scene);
    const std::string passes = folder.File("passes.txt");
    ScreenPixels whileBad, afterGood;

    // The edits wait for the window to open (it makes its pass log then), so the game has read the
    // content as it was.
    std::thread author([&] {
        auto start = std::chrono::steady_clock::now();
        while (!fs::exists(passes) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Each picture is awaited rather than timed, so a busy machine only makes the test slower.
        auto await = [&](auto shows) {
            ScreenPixels screen;
            auto asked = std::chrono::steady_clock::now();
            do {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                screen = ReadScreen(screenDir);
            } while (!(!screen.pixels.empty() && shows(screen)) &&
                     std::chrono::steady_clock::now() - asked < std::chrono::seconds(5));
            return screen;
        };
        const size_t framed = 2u * (640 + 360) * 4 - 4 * 16;
        Save(scene, good.substr(0, good.size() / 2));  // cut in half: malformed
        whileBad = await([&](const ScreenPixels& screen) { return FramePixels(screen) >= framed; });
        Save(scene, good);
        afterGood = await([](const ScreenPixels& screen) { return FramePixels(screen) == 0; });
    });
    auto environment = ChildEnvironment();
    environment["DISPLAY"] = display.Name();
    environment["WAYLAND_DISPLAY"] = "";
    environment["SDL_VIDEODRIVER"] = "";
    environment["SDL_RENDER_DRIVER"] = "software";
    environment["SDL_AUDIODRIVER"] = "dummy";
    ProgramResult run = RunProgram({LH_BINARY, "--watch", "--assets", assets.string(), "--scene", "Shapes", "--seconds",
                                    "12", "--size", "640x360", "--trace", "--pass-log", passes},
                                   environment);
    author.join();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Shapes.json: malformed JSON"), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "littlehands: reloaded, Shapes restarted"), 1u) << run.output;
    // Loaded at the start and once more after the good edit; never for the bad one.
    EXPECT_EQ(Count(run.output, " scene Shapes\n"), 2u) << run.output;
    // The window of 640 x 360 px is framed by bands of 4 px while the edit is refused, and no more after.
    ASSERT_FALSE(whileBad.pixels.empty());
    EXPECT_GE(FramePixels(whileBad), 2u * (640 + 360) * 4 - 4 * 16) << run.output;
    EXPECT_EQ(FramePixels(afterGood), 0u);
}

TEST(Watch, IsForTheWindowAlone) {
    ProgramResult run = RunProgram({LH_BINARY, "--headless", "--watch", "--seconds", "1"}, ChildEnvironment());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--watch"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lh::test
