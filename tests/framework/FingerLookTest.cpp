// How the hint finger shows its runs: nothing while it is parked; a run placed by a jump fades in with a
// press (a squash and a ring where it landed); when the run is parked the hand stays where the run ended,
// lifts off and fades, with a ring there; a finger that walks in from its rest (the tap levels) shows no
// press where it crosses into view. The picture follows the finger exactly while the run goes on.

#include <gtest/gtest.h>

#include <vector>

#include "SceneDriver.h"
#include "framework/FingerLook.h"

namespace lh::test {
namespace {

struct Drawn {
    std::vector<DrawItem> hands, shadows, rings;
};

struct Finger : ::testing::Test {
    Finger() : d("Finger", DriverOptions{.fixture = "framework"}) {
        d.Step();
        finger = d.Find("Finger");
        hand = d.world().Sprites().Find("finger");
        ring = d.world().Sprites().Find("finger_ring");
    }
    // What the frame draws now (the routines of this frame have moved the finger already).
    Drawn Draw() {
        DrawList list;
        d.world().BuildDrawList(list);
        Drawn out;
        for (const DrawItem& item : list.items) {
            if (item.sprite == ring) out.rings.push_back(item);
            if (item.sprite == hand) (item.color.r == 0 ? out.shadows : out.hands).push_back(item);
        }
        return out;
    }
    // The finger moved as a run moves it: between frames, after the frame steps.
    void MoveFinger(Vec3 to) {
        finger->SetLocalPosition(to);
    }
    // Where the hand's centre is for a tip at `tip`, with no press under way.
    static Vec2 HandFor(Vec3 tip) { return {tip.x + 0.455f, tip.y - 0.845f}; }

    SceneDriver d;
    SceneObject* finger = nullptr;
    SpriteId hand, ring;
};

constexpr float Eps = 1e-4f;

TEST_F(Finger, AJumpInFadesInWithAPressAndTheHandThenFollowsTheRun) {
    Drawn parked = Draw();
    EXPECT_TRUE(parked.hands.empty() && parked.rings.empty()) << "nothing shows while the finger rests";

    Vec3 start{-2, 1, -1};
    MoveFinger(start);
    Drawn landing = Draw();
    ASSERT_EQ(landing.rings.size(), 1u) << "a touch ring where it lands";
    EXPECT_NEAR(landing.rings[0].center.x, start.x, Eps);
    EXPECT_NEAR(landing.rings[0].center.y, start.y, Eps);
    EXPECT_TRUE(landing.hands.empty()) << "the hand fades in from nothing";

    // The run walks a tenth of a unit a frame to the right.
    Vec3 tip = start;
    float squashedHeight = 1e9f, fullHeight = 0;
    for (int frame = 1; frame <= 36; ++frame) {
        d.Step();
        tip.x += 0.1f;
        MoveFinger(tip);
        Drawn now = Draw();
        ASSERT_EQ(now.hands.size(), 1u) << "frame " << frame;
        ASSERT_EQ(now.shadows.size(), 1u) << "frame " << frame;
        if (frame < 9) {
            EXPECT_LT(now.hands[0].color.a, 1.0f) << "still fading in at frame " << frame;
        } else {
            EXPECT_FLOAT_EQ(now.hands[0].color.a, 1.0f);
        }
        if (frame <= 12) squashedHeight = std::min(squashedHeight, now.hands[0].size.y);
        if (frame == 36) {
            fullHeight = now.hands[0].size.y;
            // Past the press, the hand sits exactly on the tip's run.
            EXPECT_NEAR(now.hands[0].center.x, HandFor(tip).x, Eps);
            EXPECT_NEAR(now.hands[0].center.y, HandFor(tip).y, Eps);
            EXPECT_TRUE(now.rings.empty()) << "the landing ring has faded";
        }
    }
    EXPECT_NEAR(fullHeight, 1.8f * 1.3f, Eps) << "the finger picture, 1.3 times its size";
    EXPECT_LT(squashedHeight, fullHeight * 0.9f) << "the press squashes the hand";
}

TEST_F(Finger, WhenTheRunIsParkedTheHandLiftsOffWhereItEndedAndFades) {
    Vec3 end{3, -2, -1};
    MoveFinger(end);
    d.RunSeconds(1.0);
    MoveFinger({0, 10, 0});
    Drawn parking = Draw();
    ASSERT_EQ(parking.hands.size(), 1u) << "the hand stays where the run ended, not at the rest";
    EXPECT_NEAR(parking.hands[0].center.x, HandFor(end).x, 1e-3f);
    ASSERT_EQ(parking.rings.size(), 1u);
    EXPECT_NEAR(parking.rings[0].center.x, end.x, Eps);
    EXPECT_NEAR(parking.rings[0].center.y, end.y, Eps);

    d.RunSeconds(0.25);
    Drawn resting = Draw();
    ASSERT_EQ(resting.hands.size(), 1u);
    EXPECT_NEAR(resting.hands[0].center.y, HandFor(end).y, 1e-3f) << "it rests a moment on the place";
    EXPECT_FLOAT_EQ(resting.hands[0].color.a, 1.0f);

    d.RunSeconds(0.3);
    Drawn lifting = Draw();
    ASSERT_EQ(lifting.hands.size(), 1u);
    EXPECT_GT(lifting.hands[0].center.y, HandFor(end).y + 0.1f) << "it lifts off";
    EXPECT_LT(lifting.hands[0].color.a, 0.6f) << "and fades";
    EXPECT_NEAR(lifting.shadows[0].center.y, HandFor(end).y - 0.12f, 1e-3f) << "its shadow stays on the ground";

    d.RunSeconds(0.2);
    Drawn gone = Draw();
    EXPECT_TRUE(gone.hands.empty() && gone.rings.empty()) << "gone a moment later";
}

TEST_F(Finger, AFingerThatWalksInFromItsRestShowsNoPressWhereItComesIntoView) {
    Vec3 tip{0, -6, 0};
    MoveFinger(tip);
    d.Step();
    bool seen = false;
    for (int frame = 0; frame < 40; ++frame) {
        tip.y += 0.1f;
        MoveFinger(tip);
        Drawn now = Draw();
        EXPECT_TRUE(now.rings.empty()) << "frame " << frame;
        seen |= !now.hands.empty();
        d.Step();
    }
    EXPECT_TRUE(seen) << "the hand shows once the tip is in the play area";
    // It taps where it ends: parked by a jump, it presses and lifts there.
    MoveFinger({0, -6, 0});
    EXPECT_EQ(Draw().rings.size(), 1u);
}

TEST_F(Finger, ARunPlacedAndParkedInTheSameStepShowsNothing) {
    MoveFinger({1, 1, -1});
    MoveFinger({0, 10, 0});
    for (int frame = 0; frame < 30; ++frame) {
        Drawn now = Draw();
        EXPECT_TRUE(now.hands.empty() && now.rings.empty()) << "frame " << frame;
        d.Step();
    }
}

}  // namespace
}  // namespace lh::test
