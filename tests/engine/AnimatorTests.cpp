// The animation player: named states with scale, offset, rotation and sprite-frame tracks, looping or
// not, and its on/off switch.

#include <gtest/gtest.h>

#include "Animator.h"
#include "EngineRig.h"

namespace lh::test {
namespace {

// The animator text is pasted in as the object's second component, so it must be one complete JSON
// object. The three sprites are equally large and differ only by name; the object starts with "a"
// at (1, 1).
MemoryAssets FlagScene(const std::string& animator) {
    return MemoryAssets{{"sprites/a.svg", Svg(100, 100)},
                        {"sprites/b.svg", Svg(100, 100)},
                        {"sprites/c.svg", Svg(100, 100)},
                        {"scenes/Flag.json", R"({"objects": [{"id": "flag", "name": "Flag", "position": [1, 1],
                             "components": [{"type": "Sprite", "sprite": "a"}, )" +
                                                 animator + "]}]}"}};
}

// The defaults describe the object as FlagScene authors it: scale 1, position (1, 1, 0), no turn,
// sprite "a". A row names only what its animation changes, so it also checks that a track leaves
// everything else alone.
struct AnimationCase {
    const char* name;
    const char* animator;
    int frames;
    Vec3 scale{1, 1, 1};
    Vec3 position{1, 1, 0};
    float angle = 0;
    const char* sprite = "a";
    bool playing = true;
};

// GoogleTest prints the parameter of a failing row through this operator; without it the struct
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const AnimationCase& c) {
    return os << c.name;
}

class Tracks : public testing::TestWithParam<AnimationCase> {};

TEST_P(Tracks, PlayTheAuthoredStateOverGameTime) {
    const AnimationCase& c = GetParam();
    EngineRig rig{FlagScene(c.animator)};
    World& w = rig.world();
    w.LoadSceneNow("Flag");
    rig.Step(c.frames);
    SceneObject* flag = w.FindActive("Flag");
    Vec3 s = flag->LocalScale(), p = flag->LocalPosition();
    EXPECT_NEAR(s.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
    EXPECT_NEAR(s.z, c.scale.z, 1e-4f);
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(p.z, c.position.z, 1e-4f);
    // The angle is in degrees, hence a wider tolerance than for scale and position.
    EXPECT_NEAR(flag->LocalRotation().ScreenAngle(), c.angle, 1e-2f);
    EXPECT_EQ(flag->Get<SpriteRenderer>()->sprite, w.Sprites().Find(c.sprite));
    // Playing tells whether a chosen state still has time to run: false with no state or past the
    // end of one that does not loop, but still true while the component is switched off.
    EXPECT_EQ(flag->Get<Animator>()->Playing(), c.playing);
}

// A scale key is time, x, y: both grow from 1 to 3 within one second, and z stays as it was.
constexpr const char* Grow =
    R"({"type": "Animator", "state": "Grow", "states": {"Grow": {"duration": 1, "loop": false,
        "scale": [[0, 1, 1], [1, 3, 3]]}}})";
constexpr const char* GrowLooping =
    R"({"type": "Animator", "state": "Grow", "states": {"Grow": {"duration": 1, "loop": true,
        "scale": [[0, 1, 1], [1, 3, 3]]}}})";
constexpr const char* GrowSwitchedOff =
    R"({"type": "Animator", "enabled": false, "state": "Grow", "states": {"Grow": {"duration": 1,
        "scale": [[0, 1, 1], [1, 3, 3]]}}})";
constexpr const char* GrowNotChosen =
    R"({"type": "Animator", "states": {"Grow": {"duration": 1, "scale": [[0, 1, 1], [1, 3, 3]]}}})";
// An offset key is time, x, y, z and is added to the authored position: halfway, (1, -2, 1) on top
// of (1, 1, 0) gives (2, -1, 1).
constexpr const char* Slide =
    R"({"type": "Animator", "state": "Slide", "states": {"Slide": {"duration": 1, "loop": false,
        "offset": [[0, 0, 0, 0], [1, 2, -4, 2]]}}})";
constexpr const char* Turn =
    R"({"type": "Animator", "state": "Turn", "states": {"Turn": {"duration": 1, "rotation": [[0, 0], [1, 90]]}}})";
// Three pictures share 0.3 seconds, so each stands for 0.1 seconds, which is six frames.
constexpr const char* Wave =
    R"({"type": "Animator", "state": "Wave", "states": {"Wave": {"duration": 0.3, "loop": false,
        "frames": ["a", "b", "c"]}}})";
constexpr const char* WaveLooping =
    R"({"type": "Animator", "state": "Wave", "states": {"Wave": {"duration": 0.3, "loop": true,
        "frames": ["a", "b", "c"]}}})";

INSTANTIATE_TEST_SUITE_P(
    Animator, Tracks,
    testing::Values(
        AnimationCase{.name = "scale halfway", .animator = Grow, .frames = 30, .scale = {2, 2, 1}},
        AnimationCase{.name = "scale holds its end when not looping",
                      .animator = Grow,
                      .frames = 90,
                      .scale = {3, 3, 1},
                      .playing = false},
        AnimationCase{
            .name = "scale starts over when looping", .animator = GrowLooping, .frames = 90, .scale = {2, 2, 1}},
        AnimationCase{.name = "switched off it stands still", .animator = GrowSwitchedOff, .frames = 30},
        AnimationCase{
            .name = "no state chosen plays nothing", .animator = GrowNotChosen, .frames = 30, .playing = false},
        AnimationCase{.name = "offset from where it stood", .animator = Slide, .frames = 30, .position = {2, -1, 1}},
        AnimationCase{.name = "rotation", .animator = Turn, .frames = 30, .angle = 45},
        AnimationCase{.name = "first frame", .animator = Wave, .frames = 1, .sprite = "a"},
        AnimationCase{.name = "second frame", .animator = Wave, .frames = 7, .sprite = "b"},
        AnimationCase{.name = "third frame", .animator = Wave, .frames = 13, .sprite = "c"},
        AnimationCase{.name = "last frame held", .animator = Wave, .frames = 30, .sprite = "c", .playing = false},
        AnimationCase{.name = "frames start over when looping", .animator = WaveLooping, .frames = 19, .sprite = "a"}));

TEST(Animator, PlayByNameRestartsFromTheBeginningAndTheSwitchPausesIt) {
    EngineRig rig{FlagScene(R"({"type": "Animator", "state": "Grow", "states": {
        "Grow": {"duration": 1, "scale": [[0, 1, 1], [1, 3, 3]]},
        "Shrink": {"duration": 1, "loop": false, "scale": [[0, 1, 1], [1, 0.5, 0.5]]}}})")};
    World& w = rig.world();
    w.LoadSceneNow("Flag");
    rig.Step(30);
    SceneObject* flag = w.FindActive("Flag");
    auto* animator = flag->Get<Animator>();

    // Grow has brought the scale to 2 by now. Play applies the first key of the new state itself,
    // which is why the checks below need no step in between.
    animator->Play("Shrink");
    EXPECT_EQ(animator->Current()->name, "Shrink");
    // Tracks scale what the object had before the first play, not what the last state left.
    EXPECT_NEAR(flag->LocalScale().x, 1, 1e-4f);
    // Half of Shrink: 1 - 0.5 * 0.5 = 0.75.
    rig.Step(30);
    EXPECT_NEAR(flag->LocalScale().x, 0.75f, 1e-4f);

    // The state's clock stops with the switch. After 30 idle frames, 15 more bring Shrink to 0.75
    // seconds, not 1.25, and the scale to 1 - 0.75 * 0.5 = 0.625.
    animator->enabled = false;
    rig.Step(30);
    EXPECT_NEAR(flag->LocalScale().x, 0.75f, 1e-4f);
    animator->enabled = true;
    rig.Step(15);
    EXPECT_NEAR(flag->LocalScale().x, 0.625f, 1e-4f);

    // An unknown name throws nothing: the current state stays, and one log line names the state
    // that was asked for.
    animator->Play("Dance");
    EXPECT_EQ(animator->Current()->name, "Shrink");
    ASSERT_EQ(rig.Logs().size(), 1u);
    EXPECT_NE(rig.Logs()[0].find("Dance"), std::string::npos);
}

}  // namespace
}  // namespace lh::test
