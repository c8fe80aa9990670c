// The template level, a level of data only (DragLevel): items from a shuffled queue wait in two slots and
// are dragged onto the place of their tag. A new level copies this test with its level.

#include <gtest/gtest.h>

#include <string>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "framework/DragLevel.h"

namespace lh::test {
namespace {

const LevelShape Shape = DataShape("Level0Template", "Level0");

// The queue not yet spawned.
List<ObjectRef>& Queue(LevelDriver& l) {
    // A reference to the level's own list, not a copy, so each call sees the queue as it stands at
    // that moment.
    return l.d.Find("Level0")->Get<DragLevel>()->Queue();
}

TEST(Level0Test, BothSlotsFillFromTheQueueAndTheCounterCountsEveryItem) {
    LevelDriver l(Shape);
    // Checked before the first step: the counter already holds all four items while none has been
    // spawned. The step then moves two into the slots and leaves two queued.
    EXPECT_EQ(WinBobbles::Victory, 4);
    l.d.Step();
    EXPECT_EQ(Queue(l).Count(), 2);
    for (int i = 0; i < l.Slots(); ++i) {
        ASSERT_NE(l.Slot(i), nullptr);
        EXPECT_EQ(l.Slot(i)->Layer(), 13);
        EXPECT_EQ(l.Slot(i)->LocalScale(), (Vec3{1.1f, 1.1f, 1.1f}));
    }
}

TEST(Level0Test, AnItemOnThePlaceOfItsTagClicksIsPutAwayAndItsSlotIsRefilled) {
    LevelDriver l(Shape);
    l.d.Step();
    // Slots alternate 0, 1, 0, 1. The first two drops draw the last two queued items; the other
    // two find the queue empty.
    for (int drop = 0; drop < 4; ++drop) {
        SCOPED_TRACE(drop);
        int slot = drop % 2;
        SceneObject* item = l.Slot(slot);
        // Read before the drop, since the refill takes an item from the queue: after drop 1 it is
        // empty although that slot was refilled.
        bool refill = !Queue(l).Empty();
        l.PutAway(slot);
        EXPECT_FALSE(item->ActiveSelf());
        EXPECT_EQ(l.Clicks(), drop + 1);
        EXPECT_EQ(WinBobbles::Victory, 3 - drop);
        // With nothing left to spawn, the slot goes on naming the item just put away, so the
        // comparison must be false for drops 2 and 3.
        EXPECT_EQ(l.Slot(slot) != item, refill);
    }
    l.d.Step();
    EXPECT_EQ(l.d.Events("show").size(), 1u);
}

TEST(Level0Test, AnItemOnThePlaceOfAnotherTagGoesHomeSilently) {
    LevelDriver l(Shape);
    l.d.Step();
    SceneObject* item = l.Slot(0);
    l.DragSlot(0, l.TargetNotOf(*item)->Position());
    // No step is made between the drag and this check, so DragSlot must return only once the item
    // is home.
    EXPECT_TRUE(PositionsEqual(item->Position(), item->Get<MoveItem>()->StartPosition));
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(l.Clicks(), 0);
    EXPECT_EQ(WinBobbles::Victory, 4);
}

TEST(Level0Test, AfterFourQuietSecondsTheFingerLeadsTheFirstWaitingItemToItsPlace) {
    LevelDriver l(Shape);
    FingerRun run = l.RunFinger();
    ASSERT_TRUE(run.shown);
    // Half a frame of tolerance accepts a single step: the one just after four full seconds.
    EXPECT_NEAR(run.shownAt, 4.0 + SceneDriver::Frame, 0.5 * SceneDriver::Frame);
    SceneObject* item = l.Slot(0);
    EXPECT_NEAR(run.first.x, item->Position().x, 0.11f);
    EXPECT_NEAR(run.first.z, -1.0f, 0.11f);
    // The length covers z too, so the finger must end at the target's depth, though it starts near
    // z -1.
    EXPECT_LT((run.last - l.TargetOf(*item)->Position()).Length(), 0.11f);
}

TEST(Level0Test, BadContentIsRejectedAtLoadNamingTheField) {
    struct Case {
        const char* scene;
        const char* field;
        const char* expected;
    };
    for (const Case& c :
         {Case{"Level0DeepMarker", "DragLevelSpawn.SpawnPositionVector[1]", "depth 0"},
          Case{"Level0KindWithoutPlace", "DragLevel.AllItem[4]", "tag \"Sky\""},
          Case{"Level0UnknownLayer", "DragLevel.AllItem", "a layer named \"Nowhere\" in project.json"},
          Case{"Level0ParkOnScreen", "DragLevel.park", "above the screen"},
          Case{"Level0MatchByColour", "DragLevel.match", "one of \"Name\" \"Tag\""}}) {
        SCOPED_TRACE(c.scene);
        ExpectContentError(c.scene, {.fixture = "level00"}, {c.field, c.expected});
    }
}

// The autoplay player follows only the hint finger; it must win the level whatever the shuffle.
LH_TEST_SEEDS(Level0Autoplay, WinsAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWins("Level0Template", GetParam(), 90);
}

}  // namespace
}  // namespace lh::test
