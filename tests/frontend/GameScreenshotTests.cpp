// The real game seen through build/littlehands --headless --screenshot: a scene is drawn laid out for
// the screen from the frame it is loaded in, and --mute starts with the mute button showing it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Camera.h"
#include "ProgramRun.h"

namespace lh::test {
namespace {

// The game on its real assets, headless, `seconds` of game time, then a screenshot.
Picture GameScreenshot(const TempFolder& folder, const std::string& name, const std::string& seconds, int width,
                       int height, std::vector<std::string> extra = {}) {
    std::string file = folder.File(name + ".png");
    std::vector<std::string> arguments{LH_BINARY,      "--headless",
                                       "--seconds",    seconds,
                                       "--size",       std::to_string(width) + "x" + std::to_string(height),
                                       "--screenshot", file};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ProgramResult run = RunProgram(arguments, ChildEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Picture(file);
}

// The mean difference of two pictures of one size over the pixels that `inside` picks, 0 (same) to 1.
template <class Pick>
double MeanDifference(const Picture& a, const Picture& b, Pick inside) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (!inside(x, y)) continue;
            unsigned p = a.At(x, y), q = b.At(x, y);
            for (int shift : {0, 8, 16})
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
            count += 3;
        }
    return count ? sum / (255.0 * count) : 0;
}

double MeanDifference(const Picture& a, const Picture& b) {
    return MeanDifference(a, b, [](int, int) { return true; });
}

TEST(GameScreenshots, LevelSelectIsLaidOutForAWideScreenInTheFrameItIsLoaded) {
    // The boot scene loads level select in the frame that ends at 5.0167 s; on a screen wider than 16:9
    // the buttons move outwards at their start step. The frame of the load and the next one must show
    // the same layout, and not the one laid out for 16:9.
    TempFolder folder;
    Picture loaded = GameScreenshot(folder, "loaded", "5.0167", 2400, 1080);
    Picture next = GameScreenshot(folder, "next", "5.0333", 2400, 1080);
    ASSERT_TRUE(loaded.Loaded() && next.Loaded());
    EXPECT_LT(MeanDifference(loaded, next), 0.002);

    // Where the level 1 button stands before its start step (canvas x -600, 260 wide) and where it
    // stands after it (x scaled by 1.194734): a spot inside the first only shows the background.
    Camera camera;
    camera.SetScreen(2400, 1080);
    auto pixel = [&](const Picture& p, float canvasX) {
        Vec2 s = camera.CanvasToScreen({canvasX, 205});
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(pixel(loaded, -490), pixel(next, -490)));
    EXPECT_TRUE(Near(pixel(loaded, -717), pixel(next, -717)));
}

TEST(GameScreenshots, MuteStartsWithTheButtonShowingTheMusicMuted) {
    // Level select after the boot scene, with and without --mute: only the mute button differs.
    TempFolder folder;
    Picture plain = GameScreenshot(folder, "plain", "6", 1280, 720);
    Picture muted = GameScreenshot(folder, "muted", "6", 1280, 720, {"--mute"});
    ASSERT_TRUE(plain.Loaded() && muted.Loaded());
    Camera camera;
    camera.SetScreen(1280, 720);
    // The button: 140 canvas pixels square at (700, 440).
    Vec2 low = camera.CanvasToScreen({630, 510}), high = camera.CanvasToScreen({770, 370});
    auto onButton = [&](int x, int y) { return x >= low.x && x < high.x && y >= low.y && y < high.y; };
    EXPECT_GT(MeanDifference(plain, muted, onButton), 0.05) << "the button shows the music as muted";
    EXPECT_LT(MeanDifference(plain, muted, [&](int x, int y) { return !onButton(x, y); }), 0.001);
}

}  // namespace
}  // namespace lh::test
