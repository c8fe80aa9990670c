// Level 1: animals from a shuffled queue are dragged onto the shadows of their names.

#include <gtest/gtest.h>

#include <string>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"
#include "levels/level01/Level1Global.h"
#include "levels/level01/Level1Spawn.h"

namespace lh::test {
namespace {

// The tests load a level 1 scene into a simulated driver, step its frames by hand and read the
// result from the level's static state: the queue AllAimalsStatic, the counter WinBobbles::Victory
// and the idle flag WaitHint. This shape tells LevelDriver which lists hold the targets and the
// slots, and its helpers then drag animals and follow the hint finger. Loading a scene shuffles
// the queue and sets the counter, but the slots are filled in the first Step, so a test must run a
// frame before it uses a slot.
const LevelShape Shape =
    ShapeOf<Level1Global, Level1Spawn>("Level1Shadow", "Level1", &Level1Global::AllEmpty, &Level1Spawn::SpawnPosition);

struct Level1 : LevelDriver {
    explicit Level1(const std::string& scene = "Level1Shadow", DriverOptions o = {}) : LevelDriver(Shape, o, scene) {}
    Level1Spawn& Spawner() { return *d.Find("Level1")->Get<Level1Spawn>(); }
};

TEST(Level1Test, TheQueueIsShuffledWithoutEverDrawingTheLastIndex) {
    // The draw bound excludes the last index, so the entry that stood last is always swapped away from
    // the end by the final swap.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        // The counter is static and outlives the previous seed's driver, so it is cleared before
        // the next scene loads.
        WinBobbles::Victory = 0;
        SceneDriver d("Level1Shadow", {.seed = seed});
        auto& global = *d.Find("Level1")->Get<Level1Global>();
        EXPECT_TRUE(global.AllAimalsStatic.SameListAs(global.AllAnimals));
        ASSERT_EQ(global.AllAnimals.Count(), 8);
        // With eight entries the draws give 0 to 6. The swaps for entries 0 to 6 therefore cannot
        // touch index 7, and the last swap trades it for one of the others.
        EXPECT_NE(global.AllAnimals[7]->Name(), "Chick") << "seed " << seed;
    }
}

TEST(Level1Test, SlotsFillFromTheQueueAndTheVictoryCounterCountsEveryAnimal) {
    Level1 l;
    EXPECT_EQ(WinBobbles::Victory, 8);
    l.d.Step();
    // Three of the eight animals have moved into slots, while the counter still covers all eight.
    EXPECT_EQ(Level1Global::AllAimalsStatic.Count(), 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(l.Slot(i), nullptr);
        EXPECT_EQ(l.Slot(i)->Layer(), 13);
        EXPECT_EQ(l.Slot(i)->LocalScale(), (Vec3{0.9f, 0.9f, 0.9f}));
    }
}

TEST(Level1Test, ACorrectDropFillsTheShadowClicksRefillsTheSlotAndCounts) {
    Level1 l;
    l.d.Step();
    SceneObject* animal = l.Slot(1);
    // The name has to be read before the drop, because the refill takes the front entry out of the
    // queue.
    std::string next = Level1Global::AllAimalsStatic[0]->Name();
    SceneObject* shadow = l.TargetOf(*animal);
    SpriteId picture = animal->Get<SpriteRenderer>()->sprite;
    l.DragSlot(1, shadow->Position());
    EXPECT_FALSE(animal->ActiveSelf());
    EXPECT_EQ(shadow->Get<SpriteRenderer>()->sprite, picture);
    // The counter goes from 8 to 7 for the animal put away, and the queue from 5 to 4 for the one
    // that replaced it.
    EXPECT_EQ(WinBobbles::Victory, 7);
    EXPECT_EQ(l.Slot(1)->Name(), next);
    EXPECT_EQ(Level1Global::AllAimalsStatic.Count(), 4);
    ASSERT_FALSE(l.d.audio.plays.empty());
    EXPECT_EQ(l.d.world().Sounds().Name(l.d.audio.plays.back().clip), "click");
    EXPECT_FLOAT_EQ(l.d.audio.plays.back().volume, SoundClickItem::ClickVolume);
    EXPECT_FALSE(l.d.All("BubblesLevel1").empty());
}

TEST(Level1Test, AWrongShadowOrNoShadowSendsTheAnimalHomeAtOnce) {
    Level1 l;
    l.d.Step();
    SceneObject* animal = l.Slot(0);
    Vec3 home = animal->Get<MoveItem>()->StartPosition;
    // The second point lies below the shadows and hits none of them.
    for (Vec3 to : {l.TargetNotOf(*animal)->Position(), Vec3{0, -4.5f, 0}}) {
        l.DragSlot(0, to);
        EXPECT_TRUE(PositionsEqual(animal->Position(), home));
        EXPECT_TRUE(animal->ActiveSelf());
        EXPECT_EQ(WinBobbles::Victory, 8);
    }
}

TEST(Level1Test, APressOnEmptySpaceHoldsNothingAndLeavesTheIdleFlag) {
    Level1 l;
    l.d.Step();
    l.d.Press({0, -4.6f, 0});
    l.d.Step();
    // Read while the press is still down, so the release cannot be what set the flag.
    EXPECT_EQ(Level1Global::WaitHint, 0);
    l.d.Release();
    l.d.Step();
}

TEST(Level1Test, WithMoreSlotsThanAnimalsTheExtraSlotKeepsItsEntryAndRefillsStop) {
    Level1 l("Level1Few", {.fixture = "level01"});
    l.d.Step();
    // Two animals fill slots 0 and 1, so slot 2 still holds the placeholder from the scene.
    EXPECT_EQ(l.Spawner().SpawnPosition[2]->Name(), "EmptySlot2");
    EXPECT_EQ(WinBobbles::Victory, 2);
    SceneObject* first = l.Slot(0);
    l.PutAway(0);
    EXPECT_EQ(l.Slot(0), first);  // nothing left to refill with
    EXPECT_EQ(WinBobbles::Victory, 1);
}

TEST(Level1Test, AnEmptyQueueStartsTheShowAtTheFirstFrame) {
    Level1 l("Level1None", {.fixture = "level01"});
    // No drop can bring this counter down to 0, so the win has to be noticed without one.
    EXPECT_EQ(WinBobbles::Victory, 0);
    l.d.Step();
    EXPECT_EQ(l.d.Events("show").size(), 1u);
}

TEST(Level1Test, TheHintLeadsTheFirstStandingAnimalOntoItsShadowAfterFourQuietSeconds) {
    Level1 l;
    FingerRun run = l.RunFinger();
    ASSERT_TRUE(run.shown);
    Vec3 start = l.Slot(0)->Position();
    Vec3 shadow = l.TargetOf(*l.Slot(0))->Position();
    // The timer starts with the controller's start step, in the first frame.
    EXPECT_NEAR(run.shownAt, 4.0 + SceneDriver::Frame, 0.5 / 60);
    // The finger has already moved a little when it is first seen, so the tolerance has room for
    // about a tenth of a unit.
    EXPECT_NEAR(run.first.x, start.x, 0.11f);
    EXPECT_NEAR(run.first.z, -1.0f, 0.11f);
    EXPECT_LT((run.last - shadow).Length(), 0.11f);
}

// While a finger runs, level 1's timer only idles through one-second cycles; the press is noticed at the
// first tick of the next cycle, one uncounted second follows, then four counted ones.
TEST(Level1Test, APressDuringTheRunParksTheFingerAtOnceAndTheNextHintComesSixToSevenSecondsLater) {
    Level1 l;
    l.d.RunUntil([&] { return !l.FingerParked(); }, 10);
    // A few more frames make sure that the press falls in the middle of a run.
    l.d.Step(5);
    l.d.Press(l.Slot(2)->Position());
    l.d.Step();
    double pressed = l.d.world().Time();
    EXPECT_TRUE(l.FingerParked());
    l.d.Release();
    l.d.Step();
    l.d.RunUntil([&] { return !l.FingerParked(); }, 10);
    double gap = l.d.world().Time() - pressed;
    // The gap depends on where in the one-second cycle the press fell, hence a range one second
    // wide. The 1e-6 absorbs rounding in the summed frame times.
    EXPECT_GT(gap, 6.0 - 1e-6);
    EXPECT_LE(gap, 7.0 + 1e-6);
}

TEST(Level1Test, ALeftoverIdleFlagFromAnEarlierVisitDelaysTheFirstHintToSixSeconds) {
    // Set before the scene loads, since the point is that loading does not clear this static flag.
    Level1Global::WaitHint = 1;
    Level1 l;
    l.d.RunUntil([&] { return !l.FingerParked(); }, 10);
    EXPECT_NEAR(l.d.world().Time(), 6.0 + SceneDriver::Frame, 0.5 / 60);
    // The flag is used up by the first wait, so it delays just one hint.
    EXPECT_EQ(Level1Global::WaitHint, 0);
}

TEST(Level1Test, ContentWithTooFewSlotMarkersIsRejectedNamingTheField) {
    ExpectContentError("Level1TooFewMarkers", {.fixture = "level01"}, {"Level1Spawn.SpawnPositionVector"});
}

// The autoplay player follows only the hint finger; it must win the level whatever the shuffle.
LH_TEST_SEEDS(Level1Autoplay, WinsAndReturnsToLevelSelect, ::testing::Values(1, 2, 3, 7, 42)) {
    ExpectAutoplayWins("Level1Shadow", GetParam(), 120);
}

}  // namespace
}  // namespace lh::test
