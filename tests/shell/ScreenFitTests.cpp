// Screen fitting and the decorative spin: on screens that are not 16:9 an object's x is scaled by a
// factor from the diagonal (y, z and x = 0 stay), at the start step and again whenever the screen's size
// changes, from the layout's x; the spin turns 0.1 degree clockwise after each wait of
// 0.02 s, so its speed follows the frame rate.

#include <gtest/gtest.h>

#include "shell/Resolution.h"
#include "ShellTestKit.h"

namespace lh::test {
namespace {

struct ScreenCase {
    int width, height;
    float factor;
};

class ScreenFitting : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFitting, ScalesXOnceAndLeavesTheRest) {
    DriverOptions options = ShellFixtures();
    options.width = GetParam().width;
    options.height = GetParam().height;
    SceneDriver driver("Spread", options);
    struct Expected {
        const char* name;
        Vec3 authored;
    };
    const Expected objects[] = {{"Right", {100, 7, 3}}, {"Left", {-250, -40, 0}}, {"Centre", {0, 200, 1}}};
    // At the start step: later frames on the same screen leave the objects where the first one put them.
    for (int frames : {1, 30}) {
        driver.Step(frames);
        for (const Expected& o : objects) {
            Vec3 p = driver.Find(o.name)->Position();
            // The factors of the table are rounded to six decimals.
            if (o.authored.x != 0) {
                EXPECT_NEAR(p.x / o.authored.x, GetParam().factor, 6e-7) << o.name;
            }
            EXPECT_EQ(p.y, o.authored.y) << o.name;
            EXPECT_EQ(p.z, o.authored.z) << o.name;
        }
    }
    EXPECT_EQ(driver.Find("Centre")->Position().x, 0.0f) << "x = 0 never moves";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitting,
                         ::testing::Values(ScreenCase{1920, 1080, 1.0f}, ScreenCase{1280, 720, 1.0f},
                                           ScreenCase{1366, 768, 1.0f}, ScreenCase{2340, 1080, 1.169768f},
                                           ScreenCase{2400, 1080, 1.194734f}, ScreenCase{2960, 1440, 1.160993f},
                                           ScreenCase{2560, 1600, 0.888923f}, ScreenCase{2048, 1536, 0.73983f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A device turned, or a window resized, in the middle of a scene: each new size fits the objects afresh
// from the layout, whatever the sizes before it were, and a screen that passes the 16:9 test puts them
// back where the layout has them.
TEST(ScreenFitting, FitsAgainFromTheLayoutWheneverTheScreenChangesSize) {
    DriverOptions options = ShellFixtures();
    options.width = 2048;
    options.height = 1536;
    SceneDriver driver("Spread", options);
    driver.Step();
    const ScreenCase screens[] = {{2400, 1080, 1.194734f}, {1080, 2400, Resolution::Factor(1080, 2400)},
                                  {2048, 1536, 0.73983f},  {1920, 1080, 1.0f},
                                  {2560, 1600, 0.888923f}, {1366, 768, 1.0f}};
    for (const ScreenCase& screen : screens) {
        driver.world().SetScreenSize(screen.width, screen.height);
        driver.Step();
        std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        // The factors of the table are rounded to six decimals.
        EXPECT_NEAR(driver.Find("Right")->Position().x / 100, screen.factor, 6e-7) << size;
        EXPECT_NEAR(driver.Find("Left")->Position().x / -250, screen.factor, 6e-7) << size;
        EXPECT_EQ(driver.Find("Centre")->Position().x, 0.0f) << size;
        EXPECT_EQ(driver.Find("Right")->Position().y, 7.0f) << size;
    }
}

// The mute button of level select stays on the screen's canvas through turns between a tablet's and a
// phone's shapes, sideways and upright: it never ends beyond the canvas's right edge.
TEST(ScreenFitting, MuteButtonStaysOnScreenThroughTurns) {
    DriverOptions options;
    options.width = 2402;
    options.height = 1082;
    SceneDriver driver("SellectScene", options);
    driver.Step();
    const int sizes[][2] = {{1082, 2402}, {2402, 1082}, {1536, 2048}, {2048, 1536}, {1082, 2402}, {2048, 1536}};
    for (const auto& size : sizes) {
        driver.world().SetScreenSize(size[0], size[1]);
        driver.Step();
        const UiImage* image = driver.Find("MuteButton")->Get<UiImage>();
        ASSERT_NE(image, nullptr);
        Vec2 centre = image->Center(), half = {image->ShownSize().x / 2, image->ShownSize().y / 2};
        Vec2 left = driver.camera().CanvasToScreen({centre.x - half.x, centre.y});
        Vec2 right = driver.camera().CanvasToScreen({centre.x + half.x, centre.y});
        EXPECT_GE(left.x, 0.0f) << size[0] << "x" << size[1];
        EXPECT_LE(right.x, static_cast<float>(size[0])) << size[0] << "x" << size[1];
    }
}

struct SpinCase {
    double frameSeconds;
    int frames;
    int turns;
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsATenthOfADegreeClockwiseAfterEachWait) {
    SceneDriver driver("Spin", ShellFixtures());
    for (int i = 0; i < GetParam().frames; ++i) driver.world().Step(GetParam().frameSeconds, {});
    float authored = 30.0f;
    EXPECT_NEAR(driver.Find("Sun")->Rotation().ScreenAngle(), authored - 0.1f * GetParam().turns, 1e-3);
}

// The start step runs in the first frame. At 60 frames a second a wait of 0.02 s lasts two frames, so
// the turns come in frames 3, 5, 7 and on; at 30 frames a second every frame after the first turns.
INSTANTIATE_TEST_SUITE_P(FrameRates, Spin,
                         ::testing::Values(SpinCase{1.0 / 60, 2, 0}, SpinCase{1.0 / 60, 3, 1}, SpinCase{1.0 / 60, 4, 1},
                                           SpinCase{1.0 / 60, 61, 30}, SpinCase{1.0 / 30, 2, 1},
                                           SpinCase{1.0 / 30, 31, 30}, SpinCase{1.0 / 60, 1201, 600}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(1 / info.param.frameSeconds + 0.5)) + "fps" +
                                    std::to_string(info.param.frames) + "frames";
                         });

}  // namespace
}  // namespace lh::test
