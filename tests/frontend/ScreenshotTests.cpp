// The software drawing seen through build/littlehands --headless --screenshot on a fixture scene: where
// sprites land, how they are turned, flipped, tinted and faded, the canvas, and sharpness.

#include <gtest/gtest.h>

#include <cmath>

#include "Camera.h"
#include "ProgramRun.h"

namespace lh::test {

namespace {

const std::string Assets = std::string(LH_FIXTURES) + "/frontend/assets";
constexpr unsigned Sky = 0x87CFEB;  // the default clear colour (0.53, 0.81, 0.92)
constexpr unsigned Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Yellow = 0xFFFF00, Magenta = 0xFF00FF;

ProgramResult Screenshot(const std::string& scene, int width, int height, const std::string& file) {
    return RunProgram({LH_BINARY, "--headless", "--assets", Assets, "--scene", scene, "--seconds", "0", "--size",
                       std::to_string(width) + "x" + std::to_string(height), "--screenshot", file},
                      ChildEnvironment());
}

struct Probe {
    const char* what;
    Vec2 at;  // world units, or canvas pixels when `canvas`
    bool canvas;
    unsigned color;
};

// The Shapes scene, probed in its own coordinates so the same table holds at any screen shape.
const Probe ShapeProbes[] = {
    {"the red square where the green one does not cover it", {-4.6f, 1.4f}, false, Red},
    {"the green square, ordered above the red one", {-3.3f, 2.7f}, false, Green},
    {"the bar turned a quarter counter-clockwise: its right half on top", {2, 3.2f}, false, Magenta},
    {"the turned bar's left half below", {2, 0.8f}, false, Yellow},
    {"left of the turned bar, where it would lie unturned", {0.9f, 2}, false, Sky},
    {"right of the turned bar", {3.1f, 2}, false, Sky},
    {"the flipped bar: its left half on the right", {2.6f, -2.5f}, false, Yellow},
    {"the flipped bar: its right half on the left", {1.4f, -2.5f}, false, Magenta},
    {"above the flipped bar (it is half a unit tall)", {2, -2.1f}, false, Sky},
    {"a white square tinted blue", {-4, -2}, false, Blue},
    {"a white square at half alpha over the sky", {-1, -3}, false, 0xC3E7F5},
    {"a sprite whose file is broken draws nothing", {0, 3}, false, Sky},
    {"an empty spot", {0, 0}, false, Sky},
    {"the canvas image", {600, 300}, true, Green},
    {"below the canvas image", {600, 150}, true, Sky},
};

}  // namespace

class ShapesScreenshot : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ShapesScreenshot, ShowsEverySpriteWhereTheCameraPutsIt) {
    auto [width, height] = GetParam();
    TempFolder folder;
    std::string file = folder.File("shapes.png");
    ProgramResult run = Screenshot("Shapes", width, height, file);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), width);
    EXPECT_EQ(picture.Height(), height);

    Camera camera;
    camera.SetScreen(width, height);
    for (const Probe& p : ShapeProbes) {
        Vec2 screen = p.canvas ? camera.CanvasToScreen(p.at) : camera.WorldToScreen({p.at.x, p.at.y, 0});
        int x = static_cast<int>(std::floor(screen.x)), y = static_cast<int>(std::floor(screen.y));
        unsigned seen = picture.At(x, y);
        EXPECT_TRUE(Near(seen, p.color)) << p.what << " at " << x << "," << y << ": expected " << std::hex << p.color
                                         << ", got " << seen;
    }
}

// A 4:3 screen, a wide one (more world to the sides, never letterboxed) and a nearly square one.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, ShapesScreenshot,
                         testing::Values(std::pair{400, 300}, std::pair{960, 360}, std::pair{480, 400}));

TEST(Screenshot, PictureShownLargeIsRasterisedAtItsShownSize) {
    // A 10 px picture whose colour edge falls inside a pixel, shown 90 px wide: stretched from its own
    // 10 px the edge would blur over 9 px; rasterised at the shown size it stays within a pixel.
    TempFolder folder;
    std::string file = folder.File("sharp.png");
    ProgramResult run = Screenshot("Sharp", 400, 300, file);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    // The edge lies 5.5 / 10 of the way across a square from x = 155 to 245.
    EXPECT_TRUE(Near(picture.At(202, 150), Red)) << std::hex << picture.At(202, 150);
    EXPECT_TRUE(Near(picture.At(207, 150), Blue)) << std::hex << picture.At(207, 150);
    EXPECT_TRUE(Near(picture.At(156, 150), Red));
    EXPECT_TRUE(Near(picture.At(244, 150), Blue));
    EXPECT_TRUE(Near(picture.At(150, 150), Sky));
}

TEST(Screenshot, ImpossibleSizeIsRefusedWithAMessage) {
    TempFolder folder;
    std::string file = folder.File("huge.png");
    ProgramResult run = Screenshot("Shapes", 10000, 10000, file);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("screenshot"), std::string::npos) << run.output;
    EXPECT_FALSE(Picture(file).Loaded());
}

// Every write to /dev/full fails (the disk is full): the run says so rather than ending as if saved.
TEST(Screenshot, AFileThatCannotBeWrittenFailsTheRun) {
    ProgramResult run = Screenshot("Sharp", 200, 100, "/dev/full");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("littlehands: cannot write /dev/full"), std::string::npos) << run.output;
}

TEST(Screenshot, WorksWithNoDisplayAtAll) {
    TempFolder folder;
    std::string file = folder.File("nodisplay.png");
    auto environment = ChildEnvironment();
    environment["DISPLAY"] = "";
    environment["WAYLAND_DISPLAY"] = "";
    environment["SDL_VIDEODRIVER"] = "";
    ProgramResult run = RunProgram({LH_BINARY, "--headless", "--assets", Assets, "--scene", "Sharp", "--seconds", "0.5",
                                    "--size", "200x100", "--screenshot", file},
                                   environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Picture picture(file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(Near(picture.At(90, 50), Red));
    EXPECT_TRUE(Near(picture.At(5, 5), Sky));
}

}  // namespace lh::test
