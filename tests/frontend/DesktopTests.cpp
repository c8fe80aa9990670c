// The game as a desktop program on an X server of its own: its window carries the game's icon, and a
// press on the mute button is still there the next time the game starts (heard through SDL's disk
// audio driver).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "Camera.h"
#include "PrivateDisplay.h"
#include "ProgramRun.h"
#include "SettingsFile.h"

namespace lh::test {
namespace {

std::map<std::string, std::string> DesktopEnvironment(const std::string& display, const std::string& config) {
    auto environment = WindowEnvironment(display);
    environment["XDG_CONFIG_HOME"] = config;
    return environment;
}

// The game in a window, on a thread of its own while the test works the window; the test ends it with
// Close once it is done, so a slow machine never sees the window go before the test has used it.
class WindowedGame {
public:
    // From the boot scene, which makes the music, to level select at 5 s; `passes` is the pass log.
    WindowedGame(const std::string& display, const std::string& config, const std::string& passes) {
        std::vector<std::string> game = {LH_BINARY, "--assets",  LH_BUILD_ASSETS, "--size",
                                         "640x360", "--seconds", "50",            "--pass-log",
                                         passes};
        auto environment = DesktopEnvironment(display, config);
        runner = std::thread([this, game, environment] { result = RunProgram(game, environment); });
    }
    ~WindowedGame() { Finish(); }
    const ProgramResult& Finish() {
        if (runner.joinable()) runner.join();
        return result;
    }

private:
    ProgramResult result;
    std::thread runner;
};

// A tool of the X server's (xdotool, xprop) on `display`.
ProgramResult OnDisplay(const std::string& display, std::vector<std::string> command) {
    return RunProgram(command, {{"DISPLAY", display}}, 20);
}

// The game's window, once it shows (empty when none did within 45 s). xdotool gives up with an X error
// when a window it looks at goes away meanwhile (SDL opens and closes a window of its own while it
// looks for a renderer), which a busy machine makes likely: it is asked again until the game's shows.
std::string FindWindow(const std::string& display) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    do {
        ProgramResult found =
            OnDisplay(display, {"xdotool", "search", "--onlyvisible", "--name", "^Little Hands$"});
        std::istringstream lines(found.output);
        std::string id;
        lines >> id;
        if (found.exitCode == 0 && !id.empty()) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return "";
}

// Asks the game that owns `window` to quit, as the desktop does when it logs out (SDL turns the
// signal into a quit event); false when the window names no process.
bool Close(const std::string& display, const std::string& window) {
    ProgramResult owner = OnDisplay(display, {"xdotool", "getwindowpid", window});
    int pid = std::atoi(owner.output.c_str());
    return owner.exitCode == 0 && pid > 0 && kill(pid, SIGTERM) == 0;
}

bool HaveTool(const char* tool) {
    return RunProgram({tool, "-version"}, {}, 10).exitCode != 127;
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Desktop, TheWindowCarriesTheGamesIcon) {
    PrivateDisplay display(1024, 768);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    ASSERT_TRUE(HaveTool("xprop") && HaveTool("xdotool")) << "scripts/deps installs xdotool and x11-utils";
    TempFolder config;
    WindowedGame game(display.Name(), config.Path(), config.File("passes.txt"));
    std::string window = FindWindow(display.Name());
    ASSERT_FALSE(window.empty()) << game.Finish().output;
    // The icon is set once the first frame shows.
    std::string icon;
    for (int tries = 0; tries < 200 && icon.find("Icon (64 x 64)") == std::string::npos; ++tries) {
        icon = OnDisplay(display.Name(), {"xprop", "-id", window, "_NET_WM_ICON"}).output;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon.substr(0, 200);
    EXPECT_TRUE(Close(display.Name(), window));
    EXPECT_EQ(game.Finish().exitCode, 0) << game.Finish().output;
}

TEST(Desktop, TheMuteButtonsStateIsThereAtTheNextStart) {
    PrivateDisplay display(1024, 768);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    ASSERT_TRUE(HaveTool("xdotool")) << "scripts/deps installs xdotool";
    TempFolder config;
    const std::string file = config.File("littlehands/" + std::string(SettingsFile::FileName));
    {
        const std::string passes = config.File("passes.txt");
        WindowedGame game(display.Name(), config.Path(), passes);
        std::string window = FindWindow(display.Name());
        ASSERT_FALSE(window.empty()) << game.Finish().output;
        // Level select shows: its pass lines name it.
        bool shown = false;
        for (int tries = 0; tries < 200 && !shown; ++tries) {
            shown = ReadFile(passes).find(" SellectScene ") != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(shown) << game.Finish().output;
        Camera camera;
        camera.SetScreen(640, 360);
        // The mute button of level select, at its place in the 1920 x 1080 layout.
        Vec2 button = camera.CanvasToScreen({700, 480});
        ProgramResult click =
            OnDisplay(display.Name(), {"xdotool", "mousemove", "--window", window, std::to_string(int(button.x)),
                                       std::to_string(int(button.y)), "click", "1"});
        ASSERT_EQ(click.exitCode, 0) << click.output;
        // The frame that sees the press saves it.
        for (int tries = 0; tries < 200 && ReadFile(file).find("mute = yes\n") == std::string::npos; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(Close(display.Name(), window));
        ASSERT_EQ(game.Finish().exitCode, 0) << game.Finish().output;
        EXPECT_NE(game.Finish().output.find("none kept yet"), std::string::npos) << game.Finish().output;
    }
    EXPECT_NE(ReadFile(file).find("mute = yes\n"), std::string::npos) << ReadFile(file);

    // The next start plays the music muted from its first moment, and says nothing about the file; the
    // same start with the defaults is heard.
    TempFolder defaults;
    std::filesystem::create_directories(defaults.File("littlehands"));
    std::ofstream(defaults.File("littlehands/settings.conf")) << "mute = no\n";
    auto peak = [&](const std::string& configFolder) {
        const std::string mix = configFolder + "/mix.raw";
        auto environment = DesktopEnvironment(display.Name(), configFolder);
        environment["SDL_AUDIODRIVER"] = "disk";
        environment["SDL_DISKAUDIOFILE"] = mix;
        ProgramResult run =
            RunProgram({LH_BINARY, "--assets", LH_BUILD_ASSETS, "--size", "640x360", "--seconds", "1.5"}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("settings"), std::string::npos) << run.output;
        std::ifstream in(mix, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 44100u) << "less than half a second of sound was mixed";
        int loudest = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + i, 2);
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    };
    EXPECT_EQ(peak(config.Path()), 0) << "the kept mute holds from the start";
    EXPECT_GT(peak(defaults.Path()), 1000) << "the music is heard where nothing was muted";
}

}  // namespace
}  // namespace lh::test
