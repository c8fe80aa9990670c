// What every level shares: the slide-in and spin of items, the click, the victory show and the hop.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/BubbleColour.h"
#include "framework/BurstingBubble.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "framework/WinUp.h"

namespace lh::test {
namespace {

constexpr float Eps = 1e-4f;

// A scene of loose items; the victory counter is kept above 0 until a test wants the show.
struct Items : ::testing::Test {
    Items() {
        WinBobbles::Victory = 5;
        d = std::make_unique<SceneDriver>("Items", DriverOptions{.fixture = "framework"});
    }
    SceneObject& Get(const char* name) { return *d->Find(name); }
    std::unique_ptr<SceneDriver> d;
};

TEST_F(Items, SlideInStartsAtTheOffsetAndStepsTwoHundredthsAFrameAtDepthZero) {
    d->Step();  // start steps: the item jumps to home + offset and takes its first step at once
    Vec3 p = Get("Plain").Position();
    EXPECT_NEAR(p.x, 1.02f, Eps);
    EXPECT_NEAR(p.y, 1.0f, Eps);
    d->Step(10);
    EXPECT_NEAR(Get("Plain").Position().x, 1.22f, Eps);
    d->Step(50);
    EXPECT_TRUE(PositionsEqual(Get("Plain").Position(), {2, 1, 0}));
    EXPECT_EQ(Get("Plain").Get<MoveItem>()->StartPosition, (Vec3{2, 1, 0}));
}

TEST_F(Items, AHomeAtAnotherDepthIsNeverReachedAndTheItemRestsAtDepthZero) {
    d->Step(120);
    Vec3 p = Get("Deep").Position();
    EXPECT_NEAR(p.x, -3, Eps);
    EXPECT_NEAR(p.z, 0, Eps);
}

TEST_F(Items, AStateOtherThanOneStopsTheSlideForGood) {
    d->Step(5);
    Get("Plain").Get<MoveItem>()->State = 0;
    d->Step();
    float x = Get("Plain").Position().x;
    Get("Plain").Get<MoveItem>()->State = 1;
    d->Step(20);
    EXPECT_FLOAT_EQ(Get("Plain").Position().x, x);
}

TEST_F(Items, OnlyStarLayerItemsSpinAndTheSpinPausesWhileHeld) {
    d->Step(60);  // one second: a 5 degree turn each 0.05 s tick
    float angle = Get("Star").Rotation().ScreenAngle();
    EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), 100.0f, 5.01f);
    EXPECT_NEAR(Get("Plain").Rotation().ScreenAngle(), 0, Eps);
    Get("Star").Get<MoveItem>()->State = 0;
    d->Step(30);
    EXPECT_NEAR(Get("Star").Rotation().ScreenAngle(), angle, 5.01f);
    Get("Star").Get<MoveItem>()->State = 1;
    d->Step(30);
    EXPECT_GT(std::abs(Get("Star").Rotation().ScreenAngle() - angle), 20.0f);
}

TEST_F(Items, WinUpHopsOneUnitUpAndBack) {
    d->Step();
    SceneObject& hopper = Get("Hopper");
    hopper.Get<WinUp>()->StartRoutine(hopper.Get<WinUp>()->Win());
    float top = -4;
    for (int i = 0; i < 60; ++i) {
        d->Step();
        top = std::max(top, hopper.Position().y);
    }
    EXPECT_NEAR(top, -3.0f, Eps);
    EXPECT_TRUE(PositionsEqual(hopper.Position(), {0, -4, 0}));
}

int Bubbles(SceneDriver& d) { return static_cast<int>(d.All("Bubble").size()); }

TEST_F(Items, TheShowDarkensAfterASecondRaisesThirtyOneBubblesAndReturnsTwoSecondsAfterTheThirtiethRemoval) {
    WinBobbles::Victory = 0;
    d->Step();
    EXPECT_EQ(d->Events("show").size(), 1u);
    d->RunSeconds(0.95);
    EXPECT_FALSE(d->All("BGBlack").front()->ActiveSelf());
    d->RunSeconds(0.1);
    EXPECT_TRUE(d->All("BGBlack").front()->ActiveSelf());
    std::set<uint64_t> seen;
    double thirtieth = -1;
    while (d->world().SceneName() == "Items" && d->world().Time() < 40) {
        d->Step();
        for (SceneObject* b : d->All("Bubble")) seen.insert(b->Order());
        if (thirtieth < 0 && WinBobbles::Count <= 0) thirtieth = d->world().Time();
    }
    ASSERT_EQ(d->world().SceneName(), "SellectScene");
    EXPECT_EQ(seen.size(), 31u);
    EXPECT_TRUE(d->Events("log").empty()) << d->Events("log").front();
    ASSERT_GE(thirtieth, 0);
    double loadedAt = 0;
    for (auto& l : d->trace)
        if (l.event == "scene" && l.details == "SellectScene") loadedAt = l.time;
    // The watcher sees the count at its next frame step and loads level select two seconds later.
    EXPECT_NEAR(loadedAt - thirtieth, 2.0 + SceneDriver::Frame, 0.5 * SceneDriver::Frame);
}

// Whatever keeps the count from reaching zero (here more bubbles to go than the show raises), the child is
// taken back to level select 30 s after the last bubble rose, with one log line, and the next show counts
// its thirty again.
TEST_F(Items, AShowThatCannotEndGoesBackToLevelSelectOnItsOwn) {
    WinBobbles::Victory = 0;
    WinBobbles::Count = 1000;
    std::set<uint64_t> seen;
    double lastBubble = -1;
    while (d->world().SceneName() == "Items" && d->world().Time() < 90) {
        d->Step();
        for (SceneObject* b : d->All("Bubble")) seen.insert(b->Order());
        if (lastBubble < 0 && seen.size() == 31) lastBubble = d->world().Time();
    }
    ASSERT_EQ(d->world().SceneName(), "SellectScene");
    EXPECT_EQ(d->Events("log"), (std::vector<std::string>{"the victory show did not go back to level select; going back now"}));
    double loadedAt = 0;
    for (auto& l : d->trace)
        if (l.event == "scene" && l.details == "SellectScene") loadedAt = l.time;
    ASSERT_GE(lastBubble, 0);
    // The guard's wait begins after the pause that follows the last bubble (up to half a second).
    EXPECT_GE(loadedAt - lastBubble, 30.0);
    EXPECT_LE(loadedAt - lastBubble, 30.5 + 2 * SceneDriver::Frame);
    EXPECT_EQ(WinBobbles::Count, 30);
}

// The bubbles of a show come in the template's colours, mixed: neighbours across the screen differ.
TEST_F(Items, TheBubblesOfAShowComeInMixedColours) {
    WinBobbles::Victory = 0;
    d->Step();
    d->RunSeconds(17);
    SceneObject* bubble = d->world().Template("Bubble");
    ASSERT_NE(bubble, nullptr);
    const auto* colours = bubble->Get<BubbleColour>();
    ASSERT_NE(colours, nullptr);
    std::set<uint32_t> allowed, shown;
    for (SpriteId p : colours->Pictures) allowed.insert(p.value);
    for (SceneObject* b : d->All("Bubble")) {
        uint32_t sprite = b->Get<SpriteRenderer>()->sprite.value;
        EXPECT_EQ(allowed.count(sprite), 1u) << "a bubble in a colour of the template";
        shown.insert(sprite);
    }
    EXPECT_GE(shown.size(), 4u) << "a show's bubbles come in most of the colours";
}

TEST_F(Items, ABubbleTappedTwiceBurstsOnceAndIsCountedOnce) {
    WinBobbles::Victory = 0;
    WinBobbles::Count = 30;
    ASSERT_TRUE(d->RunUntil([&] { return Bubbles(*d) > 0; }, 3));
    SceneObject* bubble = d->All("Bubble").front();
    Ref<SceneObject> ref(bubble);
    d->Tap(bubble->Position());
    Vec3 at = ref->Position();
    d->Tap(at);
    int pops = 0;
    for (auto& p : d->audio.plays) pops += d->world().Sounds().Name(p.clip) == "pop";
    EXPECT_EQ(pops, 1);
    d->RunSeconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(WinBobbles::Count, 29);
}

// Two bubbles counted in one frame can take the count from 1 to -1; the show must still end.
TEST_F(Items, TheReturnComesEvenWhenTheCountJumpsPastZero) {
    WinBobbles::Victory = 0;
    WinBobbles::Count = 1;
    ASSERT_TRUE(d->RunUntil([&] { return Bubbles(*d) >= 2; }, 5));
    auto bubbles = d->All("Bubble");
    // Both bubbles vanish in the same frame.
    WinBobbles::Count -= 2;
    d->world().Destroy(*bubbles[0]);
    d->world().Destroy(*bubbles[1]);
    d->Step();
    EXPECT_EQ(WinBobbles::Count, 30);
    d->RunSeconds(2.1);
    EXPECT_EQ(d->world().SceneName(), "SellectScene");
}

}  // namespace
}  // namespace lh::test
