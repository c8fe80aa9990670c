// The windowed game on an X server of its own: it opens, draws the scene at the window's size, and
// copes with no display and with a window asked bigger than the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "Camera.h"
#include "PrivateDisplay.h"
#include "ProgramRun.h"
#include "SvgRasteriser.h"

namespace lh::test {

namespace {

const std::string Assets = std::string(LH_FIXTURES) + "/frontend/assets";

ProgramResult RunWindowed(const std::string& display, const std::string& size, const std::string& file) {
    return RunProgram({LH_BINARY, "--assets", Assets, "--scene", "Shapes", "--size", size, "--seconds", "0.3",
                       "--trace", "--screenshot", file},
                      WindowEnvironment(display));
}

}  // namespace

TEST(Window, OpensDrawsAndLeavesTheLastFrameAsScreenshot) {
    PrivateDisplay display(1024, 768);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    std::string file = folder.File("window.png");
    ProgramResult run = RunWindowed(display.Name(), "400x300", file);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frame first software 400x300"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" scene Shapes"), std::string::npos) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 300);
    Camera camera;
    camera.SetScreen(400, 300);
    Vec2 red = camera.WorldToScreen({-4.6f, 1.4f, 0});
    EXPECT_TRUE(Near(picture.At(static_cast<int>(red.x), static_cast<int>(red.y)), 0xFF0000));
}

// A kiosk opens full screen over the whole display, whatever size was asked, with the keyboard grabbed,
// and its game time ends it as usual.
TEST(Window, AKioskCoversTheDisplayAndRuns) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    ProgramResult run = RunProgram({LH_BINARY, "--assets", Assets, "--scene", "Shapes", "--size", "400x300", "--kiosk",
                                    "--seconds", "0.3", "--trace"},
                                   WindowEnvironment(display.Name()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frame first software 640x480"), std::string::npos) << run.output;
}

// On the GL renderer (Mesa's, under Xvfb) a clean close exits 0, also under LeakSanitizer.
TEST(Window, ClosesCleanlyOnTheGlRenderer) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    auto environment = WindowEnvironment(display.Name());
    environment["SDL_RENDER_DRIVER"] = "opengl";
    ProgramResult run =
        RunProgram({LH_BINARY, "--assets", Assets, "--scene", "Shapes", "--seconds", "0.3", "--trace"}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frame first opengl"), std::string::npos) << run.output;
}

// Left to itself on a display without a GPU (Xvfb's GL is Mesa's llvmpipe, or there is none), the window
// draws with SDL's software renderer and says why in its first frame's line; the screenshot still holds
// the scene.
TEST(Window, WithoutAGpuItDrawsWithTheSoftwareRendererAndSaysWhy) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    std::string file = folder.File("window.png");
    auto environment = WindowEnvironment(display.Name());
    environment["SDL_RENDER_DRIVER"] = "";
    ProgramResult run = RunProgram({LH_BINARY, "--assets", Assets, "--scene", "Shapes", "--size", "400x300",
                                    "--seconds", "0.3", "--trace", "--screenshot", file},
                                   environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frame first software 400x300 ("), std::string::npos) << run.output;
    const bool glOnCpu = run.output.find("on the CPU)") != std::string::npos;
    const bool noGl = run.output.find("(no accelerated renderer)") != std::string::npos;
    EXPECT_TRUE(glOnCpu || noGl) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    Camera camera;
    camera.SetScreen(400, 300);
    Vec2 red = camera.WorldToScreen({-4.6f, 1.4f, 0});
    EXPECT_TRUE(Near(picture.At(static_cast<int>(red.x), static_cast<int>(red.y)), 0xFF0000));
}

// The next scene's pictures are made while the last scene stays on screen, and game time waits for
// them: the window's trace has the same times as a headless run's, and the switch is logged.
TEST(Window, ASceneSwitchKeepsTheTimesOfAHeadlessRun) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    std::string passes = folder.File("passes.txt");
    // The boot scene moves on to level select 5 s in.
    const std::vector<std::string> game = {LH_BINARY, "--assets", LH_BUILD_ASSETS, "--scene", "MainMenu",
                                           "--size", "480x360", "--seconds", "5.3", "--trace"};
    auto windowed = game;
    windowed.insert(windowed.end(), {"--pass-log", passes});
    auto headless = game;
    headless.push_back("--headless");
    ProgramResult inWindow = RunProgram(windowed, WindowEnvironment(display.Name()));
    ProgramResult alone = RunProgram(headless, WindowEnvironment(""));
    ASSERT_EQ(inWindow.exitCode, 0) << inWindow.output;
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    // The window adds its first frame's line and nothing else.
    auto events = [](const std::string& output) {
        std::istringstream in(output);
        std::string kept, line;
        while (std::getline(in, line))
            if (line.find(" frame ") == std::string::npos && line.find("CRITICAL") == std::string::npos)
                kept += line + "\n";
        return kept;
    };
    EXPECT_NE(alone.output.find("5.017 scene SellectScene"), std::string::npos) << alone.output;
    EXPECT_EQ(events(inWindow.output), events(alone.output));
    std::ifstream log(passes);
    std::stringstream text;
    text << log.rdbuf();
    // A line per pass: when it ended, its scene and how long it took (then the parts that took a while).
    EXPECT_TRUE(std::regex_search(text.str(), std::regex("\n[0-9.]+ MainMenu [0-9.]+[ a-z0-9.]*\n")))
        << "a line per pass, with its scene";
    EXPECT_TRUE(std::regex_search(text.str(), std::regex("\n[0-9.]+ SellectScene [0-9.]+[ a-z0-9.]*\n")));
    EXPECT_NE(text.str().find("switch SellectScene "), std::string::npos) << text.str().substr(0, 400);
}

// While a switch waits for pictures that are slow to make, the loop goes on coming round at the pace of
// the game's steps: no pass lasts as long as making one of them (the loop's own thread makes none), and
// the new scene's first frame shows them all once they are made.
TEST(Window, ASwitchToSlowPicturesKeepsTheLoopGoingAndThenShowsThem) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    const std::filesystem::path assets = folder.File("assets");
    std::filesystem::copy(LH_BUILD_ASSETS, assets, std::filesystem::copy_options::recursive);
    // A picture of many big squares, one over the other: slow to rasterise, and magenta where they all meet.
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)";
    constexpr int Squares = 2000;
    for (int i = 0; i < Squares; ++i)
        svg += "<rect x=\"" + std::to_string(i * 7 % 31) + "\" y=\"" + std::to_string(i * 13 % 31) +
               "\" width=\"170\" height=\"170\" fill=\"#ff00ff\"/>";
    svg += "</svg>";
    // At 640 x 360 px a world unit is 36 px: each picture shows at 72 x 72, the size timed here.
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Surface* made = SvgRasteriser::Rasterise(svg, 200, 200, 72, 72);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ASSERT_NE(made, nullptr);
        SDL_FreeSurface(made);
    }
    std::sort(times.begin(), times.end());
    const double pictureMs = times[1];
    // More pictures than the machine has cores, so that a loop that lent a hand would make one.
    const int pictures = static_cast<int>(std::thread::hardware_concurrency()) * 2 + 8;
    auto place = [](int i) {
        return Vec3{-7.0f + 2.0f * static_cast<float>(i % 8), -4.0f + 2.0f * static_cast<float>(i / 8 % 5), 0};
    };
    std::string objects;
    for (int i = 0; i < pictures; ++i) {
        const std::string name = "slow" + std::to_string(i);
        std::ofstream(assets / "sprites" / (name + ".svg")) << svg << "<!-- " << name << " -->";
        objects += R"({"id": ")" + name + R"(", "position": [)" + std::to_string(place(i).x) + ", " +
                   std::to_string(place(i).y) + R"(], "components": [{"type": "Sprite", "sprite": ")" + name +
                   R"(", "order": 50}]},)";
    }
    const std::filesystem::path scene = assets / "scenes" / "SellectScene.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string edited = text.str();
    const size_t list = edited.find('[', edited.find("\"objects\""));
    ASSERT_NE(list, std::string::npos);
    edited.insert(list + 1, objects);
    std::ofstream(scene) << edited;

    const std::string passes = folder.File("passes.txt"), shot = folder.File("shot.png");
    auto environment = WindowEnvironment(display.Name());
    // A cache of its own, empty: every picture is rasterised.
    environment["XDG_CACHE_HOME"] = folder.File("cache");
    ProgramResult run = RunProgram({LH_BINARY, "--assets", assets.string(), "--scene", "MainMenu", "--size", "640x360",
                                    "--seconds", "5.4", "--trace", "--pass-log", passes, "--screenshot", shot},
                                   environment, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("5.017 scene SellectScene"), std::string::npos) << run.output;

    // The passes from the one that loaded level select to the first that drew it.
    std::ifstream log(passes);
    std::string line;
    std::vector<double> during;
    double hold = -1;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        std::string first, second;
        fields >> first >> second;
        if (first == "switch") {
            hold = std::stod(fields.str().substr(fields.str().rfind(' ') + 1));
            continue;
        }
        if (second != "SellectScene") continue;
        during.push_back(std::stod(first));
        if (hold >= 0) break;
    }
    ASSERT_GE(hold, 0) << "no switch logged";
    ASSERT_GE(during.size(), 2u);
    const double making = pictures * pictureMs / std::max(1u, std::thread::hardware_concurrency());
    EXPECT_GE(hold, making * 0.5) << "the switch waited for the pictures (" << pictures << " of " << pictureMs
                                  << " ms each)";
    double longest = 0;
    for (size_t i = 1; i < during.size(); ++i) longest = std::max(longest, during[i] - during[i - 1]);
    // A loop that made pictures itself would have a pass as long as one of them, a good part of the whole
    // switch (there are two or three for each core); its own passes are a small share of it, also on a
    // machine so busy that the switch takes seconds.
    EXPECT_LT(longest, std::max(hold / 8, 60.0))
        << during.size() << " passes in a switch of " << hold << " ms; one picture takes " << pictureMs << " ms";
    EXPECT_GE(static_cast<double>(during.size()), hold / 100.0) << "a pass every 100 ms at least, on average";

    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    Camera camera;
    camera.SetScreen(640, 360);
    // The bottom corners, clear of the level buttons.
    for (Vec3 at : {place(0), place(7)}) {
        Vec2 px = camera.WorldToScreen(at);
        EXPECT_TRUE(Near(picture.At(static_cast<int>(px.x), static_cast<int>(px.y)), 0xFF00FF))
            << std::hex << picture.At(static_cast<int>(px.x), static_cast<int>(px.y));
    }
}

TEST(Window, AskedBiggerThanTheScreenItFitsWithTheSameShape) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    std::string file = folder.File("fitted.png");
    ProgramResult run = RunWindowed(display.Name(), "4000x3000", file);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_LE(picture.Width(), 640);
    EXPECT_LE(picture.Height(), 480);
    EXPECT_NEAR(static_cast<double>(picture.Width()) / picture.Height(), 4.0 / 3.0, 0.02);
}

// The window opens the sound device once its first frame shows, with the mixer loaded only then: the
// menu's music must still be heard (recorded through SDL's disk audio driver).
TEST(Window, ItsSceneMusicIsHeardOnceItShows) {
    PrivateDisplay display(640, 480);
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    TempFolder folder;
    const std::string file = folder.File("mix.raw");
    auto environment = WindowEnvironment(display.Name());
    environment["SDL_AUDIODRIVER"] = "disk";
    environment["SDL_DISKAUDIOFILE"] = file;
    ProgramResult run =
        RunProgram({LH_BINARY, "--assets", LH_BUILD_ASSETS, "--scene", "MainMenu", "--seconds", "1.5", "--trace"},
                   environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" frame first"), std::string::npos) << run.output;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(bytes.size(), 44100u) << "less than half a second of sound was mixed";
    EXPECT_GT(peak, 1000) << run.output;
}

TEST(Window, WithoutADisplayItSaysSoInsteadOfFailingLater) {
    struct Case {
        const char* name;
        std::string display, videoDriver;
    };
    const Case cases[] = {
        {"no DISPLAY", "", ""},
        {"only SDL's dummy video driver", ":0", "dummy"},
    };
    for (const Case& c : cases) {
        auto environment = WindowEnvironment(c.display);
        environment["SDL_VIDEODRIVER"] = c.videoDriver;
        ProgramResult run =
            RunProgram({LH_BINARY, "--assets", Assets, "--scene", "Shapes", "--seconds", "0.1"}, environment);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("littlehands: no display"), std::string::npos) << c.name << ": " << run.output;
    }
}

}  // namespace lh::test
