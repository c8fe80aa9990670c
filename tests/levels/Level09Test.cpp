// Level 9: items from a shuffled pool wait in three slots and are dragged onto the place of their tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "Random.h"
#include "SceneDriver.h"
#include "framework/Direction.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level09/Level9Global.h"
#include "levels/level09/Level9Spawn.h"

namespace lh::test {
namespace {

// These tests drive the level through drags and frame steps, checking the shuffled pool, the three
// slots fed from it, missed drops, the hint finger and the errors for bad content. The level
// shuffles its pool while loading, and the first frame fills the slots, so most tests step once
// before they touch an item. A correct drop lowers WinBobbles::Victory and, while the pool lasts,
// puts the pool's first entry into the freed slot. The counter and the pool are static state
// shared with the level, so tests read and sometimes set them directly.
const std::vector<std::string> AuthoredPool{"Apple", "Banana", "Pear",  "Shirt", "Sock",
                                            "Dress", "Ball",   "Teddy", "Car"};

// Goes with the test-only scenes such as Level9FourSlots; the Level9 scene itself runs on default
// options.
DriverOptions Fixture() {
    return {.fixture = "level09"};
}

// The places in AllEmpty are the targets and the spawner's SpawnPosition entries are the slots, so
// Slot(i) returns the new item after a refill.
const LevelShape Shape =
    ShapeOf<Level9Global, Level9Spawn>("Level9", "Level9", &Level9Global::AllEmpty, &Level9Spawn::SpawnPosition);

// Both accessors look the component up on the Level9 object at each call and dereference the
// result, so a scene opened here must have that object with both components.
struct Level9 : LevelDriver {
    explicit Level9(DriverOptions o = {}, const std::string& scene = "Level9")
        : LevelDriver(Shape, std::move(o), scene) {}
    Level9Global& Global() { return *d.Find("Level9")->Get<Level9Global>(); }
    Level9Spawn& Spawner() { return *d.Find("Level9")->Get<Level9Spawn>(); }
};

TEST(Level9Test, ThePoolIsShuffledWithDrawsThatReachTheLastIndex) {
    // With the last index drawable, the entry authored last can end up last again (about one seed in
    // nine), which a pass bounded by count - 1 never allows.
    bool lastStayedLast = false;
    // Fixed seeds make the outcome repeatable. At one chance in nine per seed, 30 seeds would all
    // miss with a probability of only (8/9)^30, about 3 percent.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Level9 l({.seed = seed});
        Level9Global& global = l.Global();
        // Both names refer to one list, so taking an item from the static pool also shortens
        // AllItem.
        EXPECT_TRUE(Level9Global::AllItemStatic.SameListAs(global.AllItem));
        EXPECT_EQ(WinBobbles::Victory, 9);
        std::vector<std::string> expected = AuthoredPool;
        Random draws(seed);
        // Repeats the level's shuffle with a generator of the same seed, so it must make the same
        // draws in the same order; one extra draw before them would shift the whole result. If i =
        // 0 draws 8, Apple and Car change places.
        for (int i = 0; i < 9; ++i) std::swap(expected[i], expected[draws.Range(0, 9)]);
        EXPECT_EQ(Names(global.AllItem), expected) << "seed " << seed;
        lastStayedLast |= global.AllItem[8]->Name() == AuthoredPool.back();
    }
    EXPECT_TRUE(lastStayedLast);
}

TEST(Level9Test, ThreeSlotsRefillWhileThePoolLastsAndTheLastThreeDropsLeaveThemEmpty) {
    Level9 l;
    l.d.Step();
    // Nine items less the three now in the slots.
    EXPECT_EQ(Level9Global::AllItemStatic.Count(), 6);
    for (int i = 0; i < 3; ++i) {
        Vec3 marker = l.Spawner().SpawnPositionVector[i]->Position();
        ASSERT_NE(l.Slot(i), nullptr);
        EXPECT_EQ(l.Slot(i)->Get<MoveItem>()->StartPosition, marker);
        // It is shown at the scene's offset and has made its first step home.
        EXPECT_LE((l.Slot(i)->Position() - (marker + Direction::directionStatic)).Length(), 0.021f);
    }
    for (int drop = 0; drop < 9; ++drop) {
        // Drops go round the slots 0, 1, 2. Drops 0 to 5 each use up one of the six pooled items,
        // and drops 6 to 8 find the pool empty.
        int slot = drop % 3;
        SceneObject* item = l.Slot(slot);
        ASSERT_TRUE(item->ActiveInScene()) << "drop " << drop;
        bool poolLeft = !Level9Global::AllItemStatic.Empty();
        EXPECT_EQ(poolLeft, drop < 6);
        // Read before the drop, because the refill takes this entry out of the pool.
        std::string next = poolLeft ? Level9Global::AllItemStatic[0]->Name() : "";
        int clicks = l.Clicks();
        l.PutAway(slot);
        EXPECT_FALSE(item->ActiveSelf());
        EXPECT_EQ(WinBobbles::Victory, 8 - drop);
        EXPECT_EQ(l.Clicks(), clicks + 1);
        if (poolLeft) {
            ASSERT_NE(l.Slot(slot), item);
            EXPECT_EQ(l.Slot(slot)->Name(), next);
            EXPECT_TRUE(l.Slot(slot)->ActiveInScene());
        } else {
            // Without a refill the slot keeps its reference to the item that was switched off.
            EXPECT_EQ(l.Slot(slot), item);
        }
    }
    EXPECT_TRUE(l.Global().AllItem.Empty());
    l.d.Step();
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level9"});
}

TEST(Level9Test, SlotsFromTheFourthOnAreNeverRefilled) {
    Level9 l(Fixture(), "Level9FourSlots");
    l.d.Step();
    // One item must remain in the pool; otherwise the fourth slot would stay unfilled merely for
    // lack of items.
    ASSERT_EQ(Level9Global::AllItemStatic.Count(), 1);
    SceneObject* fourth = l.Slot(3);
    l.PutAway(3);
    EXPECT_FALSE(fourth->ActiveSelf());
    EXPECT_EQ(l.Slot(3), fourth);
    EXPECT_EQ(Level9Global::AllItemStatic.Count(), 1);
    SceneObject* first = l.Slot(0);
    // The same remaining item does go to slot 0, which shows that the slot's index decides and not
    // the pool.
    l.PutAway(0);
    EXPECT_NE(l.Slot(0), first);
    EXPECT_EQ(l.Slot(3), fourth);
    EXPECT_TRUE(Level9Global::AllItemStatic.Empty());
}

using MissCase = MissedDrop<Level9>;

TEST(Level9Test, AMissedDropSendsTheItemHomeAtOnceSilentlyAndCountsNothing) {
    const MissCase cases[] = {
        {"onto a place of another tag", true,
         [](Level9& l, SceneObject& item) { return l.TargetNotOf(item)->Position(); }},
        {"onto the wall, away from every place", true,
         [](Level9&, SceneObject&) {
             return Vec3{0, 4.2f, 0};
         }},
        {"picked while sliding in and dropped on the wall", false,
         [](Level9&, SceneObject&) {
             return Vec3{0, 4.2f, 0};
         }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level9 l;
        l.d.Step();
        SceneObject* item = l.Slot(1);
        Vec3 home = item->Get<MoveItem>()->StartPosition;
        if (c.waitForSlide) l.WaitUntilHome(*item);
        // Guards the setup: in the sliding case the item must still be away from home when it is
        // picked.
        ASSERT_EQ(PositionsEqual(item->Position(), home), c.waitForSlide);
        l.d.Drag(item->Position(), c.dropAt(l, *item));
        // Home is the slot's StartPosition, not the point of picking, which differs for an item
        // caught while sliding.
        EXPECT_TRUE(PositionsEqual(item->Position(), home));
        EXPECT_TRUE(item->ActiveSelf());
        EXPECT_EQ(l.Slot(1), item);
        EXPECT_EQ(item->Get<MoveItem>()->State, 0);
        EXPECT_EQ(WinBobbles::Victory, 9);
        EXPECT_TRUE(l.d.audio.plays.empty());
        l.d.RunSeconds(1);
        EXPECT_TRUE(PositionsEqual(item->Position(), home)) << "the slide-in stays stopped";
    }
}

TEST(Level9Test, SpawnedItemsTakeTheWorldScaleOfTheScaleMarkerWhateverTheirTemplatesScale) {
    const std::pair<std::string, DriverOptions> scenes[] = {{"Level9", {}}, {"Level9Scaled", Fixture()}};
    for (const auto& [scene, options] : scenes) {
        SCOPED_TRACE(scene);
        Level9 l(options, scene);
        l.d.Step();
        Vec3 wanted = l.Spawner()._scale->WorldScale();
        for (int i = 0; i < 3; ++i) {
            SceneObject* item = l.Slot(i);
            EXPECT_EQ(item->LocalScale(), wanted);
            // The template's own scale must differ from the marker's, or a spawn that ignored the
            // marker would pass too.
            EXPECT_NE(l.d.world().Template(item->Name())->LocalScale(), wanted);
        }
    }
}

struct HintCase {
    const char* name;
    int expectedSlot;
    // Changes the scene after its first frame, before the first hint.
    std::function<void(Level9&)> arrange;
};

TEST(Level9Test, TheHintLeadsTheFirstActiveSlotItemAtItsOwnDepthToThePlaceOfItsTag) {
    const HintCase cases[] = {
        {"every item waiting at home", 0, [](Level9&) {}},
        {"the first slot's item switched off", 1, [](Level9& l) { l.Slot(0)->SetActive(false); }},
        {"the first item stopped at another depth", 0,
         [](Level9& l) {
             SceneObject* item = l.Slot(0);
             // State 0 stops the slide, so the item keeps the depth set on the next line.
             item->Get<MoveItem>()->State = 0;
             item->SetPosition(item->Get<MoveItem>()->StartPosition + Vec3{0, 0, 0.6f});
         }},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level9 l;
        l.d.Step();
        c.arrange(l);
        ASSERT_TRUE(l.d.RunUntil([&] { return !l.FingerParked(); }, 10));
        // The first hint is due at 4 seconds plus one frame, with half a frame of tolerance.
        EXPECT_NEAR(l.d.world().Time(), 4.0 + SceneDriver::Frame, 0.5 / 60);
        SceneObject* item = l.Slot(c.expectedSlot);
        Vec3 end = l.TargetOf(*item)->Position();
        EXPECT_EQ(l.Global().StartPosition, item->Position());
        EXPECT_EQ(l.Global().EndPosition, end);
        // Placed on the item and already one step of 0.1 on its way.
        EXPECT_NEAR((l.FingerAt() - item->Position()).Length(), 0.1f, 1e-4f);
        // The tolerance of 0.1 is well below the 0.6 depth offset of the third case, so a finger
        // starting at the slot's home depth would fail.
        EXPECT_NEAR(l.FingerAt().z, item->Position().z, 0.1f);
        Vec3 last;
        while (!l.FingerParked()) {
            // Keeps the last position before parking, since the finger has already left the target
            // once the loop ends.
            last = l.FingerAt();
            l.d.Step();
        }
        EXPECT_TRUE(PositionsEqual(last, end));
    }
}

TEST(Level9Test, TheHintStartsFromAnItemStillSlidingIn) {
    Level9 l;
    // A long slide keeps the first items on their way when the first hint comes.
    Direction::directionStatic = {8, 0, 0};
    // Set before the first frame, which places the items. At no more than 0.021 a frame, some 241
    // frames cover about 5 of the 8 units, so over 1 unit is left when the hint comes.
    ASSERT_TRUE(l.d.RunUntil([&] { return !l.FingerParked(); }, 10));
    SceneObject* item = l.Slot(0);
    Vec3 home = item->Get<MoveItem>()->StartPosition;
    EXPECT_GT((item->Position() - home).Length(), 1.0f) << "still sliding";
    // The slide's step of this frame ran after the hint looked.
    EXPECT_LE((l.Global().StartPosition - item->Position()).Length(), 0.021f);
    EXPECT_EQ(l.Global().EndPosition, l.TargetOf(*item)->Position());
}

struct WonCase {
    const char* name;
    std::function<void(Level9&)> win;
};

TEST(Level9Test, OnceTheCounterIsZeroOrBelowEveryHintEndsAtOnce) {
    const WonCase cases[] = {
        {"every item put away",
         [](Level9& l) {
             for (int drop = 0; drop < 9; ++drop) l.PutAway(drop % 3);
         }},
        {"counter set to 0", [](Level9&) { WinBobbles::Victory = 0; }},
        {"counter set to -1", [](Level9&) { WinBobbles::Victory = -1; }},
    };
    for (const WonCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level9 l;
        l.d.Step();
        c.win(l);
        // Long enough for the idle timer to reach at least one more hint.
        l.ExpectFingerStaysParked(8 * 60);
        // Only a counter of exactly 0 raises Stop; at -1 the hints end as well, but Stop stays 0.
        EXPECT_EQ(l.Global().Stop, WinBobbles::Victory == 0 ? 1 : 0);
    }
}

TEST(Level9Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row gives a scene, the field its error must name and a fragment of the expected
    // message.
    ExpectContentErrors(
        {
            {"Level9ShortMarkers", "Level9Spawn.SpawnPositionVector", "slot marker"},
            {"Level9TwoSlots", "Level9Spawn.SpawnPosition", "at least 3"},
            {"Level9SmallPool", "Level9Global.AllItem", "3 slots"},
            {"Level9ItemWithoutMoveItem", "Level9Global.AllItem[1]", "MoveItem"},
            {"Level9ItemWithoutSprite", "Level9Global.AllItem[2]", "Sprite"},
            {"Level9ItemWithoutCollider", "Level9Global.AllItem[0]", "collider"},
            {"Level9ItemOffLayer", "Level9Global.AllItem[1]", "layer 13"},
            {"Level9KindWithoutPlace", "Level9Global.AllItem[3]", "\"Sky\""},
            {"Level9PlaceWithoutClick", "Level9Global.AllEmpty[1]", "SoundClickItem"},
            {"Level9PlaceWithoutCollider", "Level9Global.AllEmpty[2]", "collider"},
            {"Level9PlaceOffLayer", "Level9Global.AllEmpty[0]", "layer 9"},
            {"Level9SpawnApart", "Level9Global", "Level9Spawn on the same object"},
        },
        Fixture());
}

// The autoplay player follows only the hint finger; it must win the level whatever the shuffle.
LH_TEST_SEEDS(Level9Autoplay, WinsAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWins("Level9", GetParam(), 200);
}

}  // namespace
}  // namespace lh::test
