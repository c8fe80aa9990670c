// Pointer input: press and release handlers, screen points and world points, and canvas buttons.

#include <gtest/gtest.h>

#include "EngineRig.h"
#include "UiButton.h"
#include "UiImage.h"

namespace lh::test {
namespace {

using Calls = std::vector<std::string>;

// Two probes with colliders, the top one half over the bottom one: the bottom covers x -2..2, the top
// x 0..4 (its sprite order is higher).
struct Stack {
    // Adds both objects and runs one frame, so that their creation and start steps are over. The
    // trace is then cleared, and a test's call log begins with its own pointer input.
    explicit Stack(EngineRig& rig) {
        World& w = rig.world();
        bottom = w.CreateObject("Bottom");
        bottom->Add<Probe>();
        bottom->Add<BoxCollider>()->size = {4, 4};
        top = w.CreateObject("Top");
        top->SetPosition({2, 0, 0});
        top->Add<Probe>();
        // No picture is set: the renderer is here only for its sorting order, which puts Top above
        // Bottom for the pointer.
        top->Add<SpriteRenderer>()->sortingOrder = 1;
        top->Add<BoxCollider>()->size = {4, 4};
        rig.Step();
        rig.ClearTrace();
    }
    SceneObject* bottom;
    SceneObject* top;
};

Calls PressesAndReleases(const EngineRig& rig) {
    // Calls leaves out what the function matches, so the test is negated to keep the press and
    // release steps and drop the rest, such as "Top frame".
    return rig.Calls([](const std::string& d) { return !d.ends_with("press") && !d.ends_with("release"); });
}

TEST(Pointer, PressGoesToTheTopmostColliderAndReleaseToTheObjectThatTookThePress) {
    EngineRig rig{MemoryAssets{}};
    Stack stack(rig);
    rig.Press({1, 0, 0});  // over both
    rig.Step();
    rig.MoveTo({-1.5f, 0, 0});  // now over the bottom one only
    // The pointer stays over Bottom for three frames while held. Bottom must get neither a press
    // nor the release.
    rig.Step(3);
    rig.Release();
    rig.Step();
    EXPECT_EQ(PressesAndReleases(rig), (Calls{"Top press", "Top release"}));
}

TEST(Pointer, AHeldPointerIsNotANewPressAndNothingUnderThePressGetsNothing) {
    EngineRig rig{MemoryAssets{}};
    Stack stack(rig);
    rig.Press({-1, 0, 0});
    // Four frames with the pointer down must still give a single press.
    rig.Step(4);
    rig.Release();
    rig.Step();
    rig.Press({7, 0, 0});  // empty space
    rig.Step();
    // The pointer slides onto Bottom while still held from empty space. That is no new press, and
    // as nothing took the first one, the release goes to nobody.
    rig.MoveTo({-1, 0, 0});
    rig.Step();
    rig.Release();
    rig.Step();
    EXPECT_EQ(PressesAndReleases(rig), (Calls{"Bottom press", "Bottom release"}));
}

// The parameter picks how the object goes: true destroys it, false deactivates it.
class PressTakerGone : public testing::TestWithParam<bool> {};

TEST_P(PressTakerGone, NoReleaseGoesToAnObjectDestroyedOrInactiveSinceThePress) {
    bool destroy = GetParam();
    EngineRig rig{MemoryAssets{}};
    Stack stack(rig);
    // x 3 is inside Top (0 to 4) and outside Bottom (-2 to 2), so Top alone can take the press.
    rig.Press({3, 0, 0});
    rig.Step();
    if (destroy)
        rig.world().Destroy(*stack.top);
    else
        stack.top->SetActive(false);
    // A whole frame passes with the pointer held and its taker gone, before the release comes.
    rig.Step();
    rig.Release();
    rig.Step();
    EXPECT_EQ(PressesAndReleases(rig), (Calls{"Top press"}));
}

INSTANTIATE_TEST_SUITE_P(Pointer, PressTakerGone, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Destroyed" : "Deactivated"; });

// Screen points count pixels from the top left with y down, world points have y up and their
// origin at the screen's middle.
struct ScreenCase {
    int width, height;
    Vec2 screen;
    Vec2 world;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) {
    return os << c.width << "x" << c.height << " at (" << c.screen.x << ", " << c.screen.y << ")";
}

class ScreenToWorld : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenToWorld, MapsThroughTheMainCameraAndBack) {
    const ScreenCase& c = GetParam();
    Camera camera;
    camera.SetScreen(c.width, c.height);
    Vec3 w = camera.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_FLOAT_EQ(w.z, Camera::Depth);
    // Starts from the expected world point and not from w, so an error in the first mapping can't
    // cancel itself out on the way back.
    Vec2 back = camera.WorldToScreen({c.world.x, c.world.y, 0});
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
}

// The view is 10 world units high in each case, so 1080 pixels make 108 to the unit. Screen (1440,
// 270) is 480 right of and 270 above the middle, which gives 480 / 108 = 40/9 and 270 / 108 = 2.5.
// On the tall 1080x1920 screen a unit is 192 pixels, so the left edge is at -540 / 192 = -2.8125.
INSTANTIATE_TEST_SUITE_P(Camera, ScreenToWorld,
                         testing::Values(ScreenCase{1920, 1080, {960, 540}, {0, 0}},
                                         ScreenCase{1920, 1080, {0, 0}, {-80.0f / 9.0f, 5}},
                                         ScreenCase{1920, 1080, {1920, 1080}, {80.0f / 9.0f, -5}},
                                         ScreenCase{1920, 1080, {1440, 270}, {40.0f / 9.0f, 2.5f}},
                                         ScreenCase{1280, 720, {0, 720}, {-80.0f / 9.0f, -5}},
                                         ScreenCase{1080, 1920, {0, 0}, {-2.8125f, 5}},
                                         ScreenCase{800, 600, {800, 300}, {20.0f / 3.0f, 0}}));

// Counts the clicks of the button bound to it.
class Counter : public Component {
public:
    int clicks = 0;
    // Reached by name: the tests register it as the method "Bump", and the button in the Buttons
    // scene is bound to it.
    void Bump() { ++clicks; }
};

// The points are in canvas units, so a case reads the same at every screen size.
struct ClickCase {
    const char* name;
    int width, height;
    Vec2 pressAt, releaseAt;  // canvas points
    int clicks;
    bool worldPressed;  // whether the collider under the canvas took the press
};

std::ostream& operator<<(std::ostream& os, const ClickCase& c) {
    return os << c.name;
}

// The button covers x 200 to 400 and y -250 to -150. So (395, -245) is still on it, while (405,
// -200) and (300, -255) are just off.
class ButtonClick : public testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, APressAndReleaseOnTheButtonCallsTheBoundMethod) {
    const ClickCase& c = GetParam();
    // Counter has to be registered through the options, because the rig loads its content in the
    // constructor and the scene names this type.
    EngineRig rig{"engine", {.width = c.width, .height = c.height, .extraComponents = [](ComponentRegistry& r) {
                                 r.Add<Counter>("Counter").Method("Bump", &Counter::Bump);
                             }}};
    World& w = rig.world();
    w.LoadSceneNow("Buttons");
    rig.Step();
    rig.ClearTrace();

    // Converted with the rig's own camera, since the pointer works in screen pixels. Press, move
    // and release each get a step of their own, so they are seen in separate frames.
    rig.pointer.Press(rig.camera().CanvasToScreen(c.pressAt));
    rig.Step();
    rig.pointer.MoveTo(rig.camera().CanvasToScreen(c.releaseAt));
    rig.Step();
    rig.pointer.Release();
    rig.Step();
    EXPECT_EQ(w.FindActive("Counter")->Get<Counter>()->clicks, c.clicks);
    // A press the button takes must not reach the collider behind it. A press beside the button
    // goes to Under, which also gets the release even though the pointer is over the button by
    // then, and no click is counted.
    EXPECT_EQ(PressesAndReleases(rig), c.worldPressed ? (Calls{"Under press", "Under release"}) : Calls{});
}

// The button is 200 x 100 canvas pixels around (300, -200).
INSTANTIATE_TEST_SUITE_P(
    Canvas, ButtonClick,
    testing::Values(ClickCase{"press and release on it", 1920, 1080, {300, -200}, {395, -245}, 1, false},
                    ClickCase{"released off it", 1920, 1080, {300, -200}, {405, -200}, 0, false},
                    ClickCase{"pressed off it", 1920, 1080, {300, -255}, {300, -200}, 0, true},
                    ClickCase{"smaller screen, same layout", 1280, 720, {210, -160}, {390, -240}, 1, false},
                    ClickCase{"larger screen, released off it", 3840, 2160, {300, -200}, {300, -260}, 0, false},
                    ClickCase{"wider screen, same layout", 2560, 1080, {395, -152}, {205, -245}, 1, false}));

TEST(Canvas, AButtonWhoseTargetHasGoneLogsInsteadOfCalling) {
    EngineRig rig{"engine", {.extraComponents = [](ComponentRegistry& r) {
                      r.Add<Counter>("Counter").Method("Bump", &Counter::Bump);
                  }}};
    World& w = rig.world();
    w.LoadSceneNow("Buttons");
    rig.Step();
    // The button itself stays, and only the object its click is bound to goes before the press.
    w.Destroy(*w.FindActive("Counter"));
    rig.pointer.Press(rig.camera().CanvasToScreen({300, -200}));
    rig.Step();
    rig.pointer.Release();
    rig.Step();
    // Must stop the test on failure, because Logs()[0] is read next. The trace was not cleared
    // here, so loading the scene must not have logged anything either.
    ASSERT_EQ(rig.Logs().size(), 1u);
    EXPECT_NE(rig.Logs()[0].find("Panel"), std::string::npos);
}

}  // namespace
}  // namespace lh::test
