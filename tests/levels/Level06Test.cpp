// Level 6: stars from a shuffled pool wait in five slots and are dragged onto the chest of their tag,
// which shows a small copy of each at its next slot point.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "Random.h"
#include "LevelDriver.h"
#include "SceneDriver.h"
#include "TouchTargets.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level06/Level6Chest.h"
#include "levels/level06/Level6Global.h"
#include "levels/level06/Level6Spawn.h"

namespace lh::test {
namespace {

// The end of the hint finger's run when it has no chest to lead to.
const Vec3 Park{0, 10, 0};
// Places of the first, second and third copy, relative to the chest. The chest's BusyPlaces before
// a drop is the index of the point that drop fills.
const Vec3 Points[] = {{-1.5f, 2, 1.2f}, {1.5f, 2, 1.1f}, {0, 2.5f, 1}};

DriverOptions Fixture() {
    return {.fixture = "level06"};
}

// The slots come from Level6Spawn and the chests from Level6Global, both looked up on the "Level6"
// object.
const LevelShape Shape =
    ShapeOf<Level6Global, Level6Spawn>("Level6Chest", "Level6", &Level6Global::AllChest, &Level6Spawn::SpawnPosition);

// Adds the typed global to the shared driver. The helpers for slots, targets and the finger are
// inherited.
struct Level6 : LevelDriver {
    explicit Level6(DriverOptions o = {}) : LevelDriver(Shape, std::move(o)) {}
    Level6Global& Global() { return *d.Find("Level6")->Get<Level6Global>(); }
};

TEST(Level6Test, ThePoolIsShuffledWithAFixedBoundOfElevenAndFillsTheFiveSlots) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        Level6 l({.seed = seed});
        // Rebuilds the authored pool by name: three stars each of four kinds, 12 in all. Stars of
        // one kind share a name, so the comparison below tells kinds apart, not single stars.
        std::vector<std::string> expected;
        for (const char* kind : {"Gold", "Blue", "Pink", "Green"})
            for (int i = 0; i < 3; ++i) expected.push_back(std::string(kind) + "Star");
        Random draws(seed);
        // The loop visits 12 entries but draws from a range of 11, so the last entry is never
        // drawn as a partner. The replay must keep both numbers, or its order would part from the
        // level's.
        for (int i = 0; i < 12; ++i) std::swap(expected[i], expected[draws.Range(0, 11)]);
        l.d.Step();
        EXPECT_TRUE(Level6Global::AllStarsStatic.SameListAs(l.Global().AllStars));
        // Five of the 12 stars have gone to the slots, which leaves 7, and the next in line is
        // expected[5].
        ASSERT_EQ(Level6Global::AllStarsStatic.Count(), 7);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(l.Slot(i)->Name(), expected[i]) << "seed " << seed;
        EXPECT_EQ(Level6Global::AllStarsStatic[0]->Name(), expected[5]);
        EXPECT_EQ(WinBobbles::Victory, 12);
    }
}

TEST(Level6Test, EachStarLeavesACopyAtItsChestsNextPointAndTheCopiesHopInTurnAtTheEnd) {
    Level6 l;
    l.d.Step();
    std::vector<SceneObject*> copies;
    for (int drop = 0; drop < 12; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        // The first resting star, in slot order.
        int slot = 0;
        while (!l.Slot(slot)->ActiveSelf()) ++slot;
        // Found afresh for each drop, since late in the game emptied slots keep their inactive
        // star and must be passed over.
        SceneObject* star = l.Slot(slot);
        SceneObject* chest = l.TargetOf(*star);
        auto* box = chest->Get<Level6Chest>();
        // Taken before the drop, when it is still the index of the free point. Afterwards the
        // count is k + 1.
        int k = box->BusyPlaces;
        // Seven stars wait in the pool after the slots are filled, so drops 0 to 6 refill the slot
        // and drops 7 to 11 do not.
        bool refills = drop < 7;
        int clicks = l.Clicks();
        l.PutAway(slot);
        EXPECT_EQ(l.Clicks(), clicks + 1);
        EXPECT_FALSE(star->ActiveSelf());
        EXPECT_EQ(WinBobbles::Victory, 11 - drop);
        EXPECT_EQ(box->BusyPlaces, k + 1);
        if (refills) {
            EXPECT_NE(l.Slot(slot), star);
            EXPECT_TRUE(l.Slot(slot)->ActiveSelf());
        } else {
            EXPECT_EQ(l.Slot(slot), star) << "an empty pool leaves the slot as it was";
        }
        // Copies are listed in the order of the drops, so the newest is at index drop. The hop at
        // the end follows the same order.
        ASSERT_EQ(Level6Global::AllCollectedStars.Count(), drop + 1);
        SceneObject* copy = Level6Global::AllCollectedStars[drop].Get();
        EXPECT_EQ(copy->Parent(), chest);
        EXPECT_TRUE(PositionsEqual(copy->LocalPosition(), Points[k]));
        EXPECT_EQ(copy->LocalScale(), (Vec3{0.75f, 0.75f, 1}));
        EXPECT_EQ(copy->Get<SpriteRenderer>()->sprite, star->Get<SpriteRenderer>()->sprite);
        // Bubbles from earlier drops may still be in the scene, so it is enough that one of them
        // stands at the copy's x and y, at depth 2.5.
        bool bubbled = false;
        for (SceneObject* b : l.d.All("Bubbles"))
            bubbled |= PositionsEqual(b->Position(), {copy->Position().x, copy->Position().y, 2.5f});
        EXPECT_TRUE(bubbled);
        copies.push_back(copy);
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(l.Global().AllChest[c]->Get<Level6Chest>()->BusyPlaces, 3);
    // Resting places are noted before the frames below run, as a hop is recognised by a copy
    // rising above its own.
    std::vector<Vec3> rest;
    for (SceneObject* c : copies) rest.push_back(c->Position());
    std::vector<double> rose(12, -1);
    // The last copy starts 11 x 0.05 = 0.55 s after the first, and the sixty frames have to cover
    // that whole run.
    for (int frame = 0; frame < 60; ++frame) {
        l.d.Step();
        for (int i = 0; i < 12; ++i)
            if (rose[i] < 0 && copies[i]->Position().y > rest[i].y) rose[i] = l.d.world().Time();
    }
    for (int i = 1; i < 12; ++i) EXPECT_NEAR(rose[i] - rose[i - 1], 0.05, SceneDriver::Frame + 1e-6) << i;
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level6Chest"});
}

using MissCase = MissedDrop<Level6>;

// A full chest refuses its own kind like any other miss: the star jumps back, spins again, and nothing
// is counted or heard.
TEST(Level6Test, AMissedOrRefusedDropSendsTheStarBackSpinning) {
    const MissCase cases[] = {
        {"on a chest of another tag", true,
         [](Level6& l, SceneObject& s) { return l.TargetNotOf(s)->Position(); }},
        {"on the sand", true, [](Level6&, SceneObject&) { return Vec3{0, -1.2f, 0}; }},
        {"on its own chest, already full", true,
         [](Level6& l, SceneObject& s) {
             SceneObject* chest = l.TargetOf(s);
             // Marks the chest as full without playing three stars into it, so its own kind is
             // refused.
             chest->Get<Level6Chest>()->BusyPlaces = 3;
             return chest->Position();
         }},
        {"picked while sliding in and dropped on the sand", false,
         [](Level6&, SceneObject&) { return Vec3{0, -1.2f, 0}; }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level6 l;
        l.d.Step();
        SceneObject* star = l.Slot(2);
        // Home is the slot's stored position, not where the star is now, because in one case it is
        // picked up while still sliding in.
        Vec3 home = star->Get<MoveItem>()->StartPosition;
        if (c.waitForSlide) {
            ASSERT_TRUE(l.WaitUntilHome(*star));
        }
        // Called before the drag, since a case may change the chest on the way to giving its drop
        // point.
        Vec3 to = c.dropAt(l, *star);
        l.d.Drag(star->Position(), to);
        EXPECT_TRUE(PositionsEqual(star->Position(), home));
        EXPECT_TRUE(star->ActiveSelf());
        EXPECT_EQ(star->Get<MoveItem>()->State, 1);
        EXPECT_EQ(WinBobbles::Victory, 12);
        EXPECT_EQ(l.Clicks(), 0);
        EXPECT_TRUE(Level6Global::AllCollectedStars.Empty());
        // The rotation is sampled after the star is back, so a difference 0.2 s later shows that
        // it is turning again.
        Quat turned = star->Rotation();
        l.d.RunSeconds(0.2);
        EXPECT_FALSE(star->Rotation() == turned) << "the spin resumes";
    }
}

// A scene arrangement with the finger run expected from it. The run is worked out after arranging,
// so it reads the changed tags and positions.
struct HintCase {
    const char* name;
    std::function<void(Level6&)> arrange;
    // The run's start and end, from the scene as arranged.
    std::function<std::pair<Vec3, Vec3>(Level6&)> run;
};

TEST(Level6Test, TheHintLeadsTheFirstRestingStarToTheFirstChestOfItsTag) {
    // The finger starts over the star's x and y, at depth -1.
    auto onStar = [](SceneObject* s) { return Vec3{s->Position().x, s->Position().y, -1}; };
    const HintCase cases[] = {
        {"every star resting", [](Level6&) {},
         [&](Level6& l) { return std::pair{onStar(l.Slot(0)), l.TargetOf(*l.Slot(0))->Position()}; }},
        {"the first star held away from its slot",
         [](Level6& l) {
             l.Slot(0)->Get<MoveItem>()->State = 0;
             l.Slot(0)->SetPosition({0, -1, 0});
         },
         [&](Level6& l) { return std::pair{onStar(l.Slot(1)), l.TargetOf(*l.Slot(1))->Position()}; }},
        {"the first star's tag on no chest", [](Level6& l) { l.Slot(0)->SetTag("Silver"); },
         [&](Level6& l) { return std::pair{onStar(l.Slot(0)), Park}; }},
        {"no star resting",
         [](Level6& l) {
             // Moves the stars in depth alone. Being off by 0.5 there, with x and y unchanged, is
             // enough for them not to count as resting.
             for (int i = 0; i < 5; ++i) l.Slot(i)->SetPosition(l.Slot(i)->Position() + Vec3{0, 0, 0.5f});
         },
         [](Level6&) { return std::pair{Vec3{0, 10, -1}, Park}; }},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level6Global::WaitHint = 0;  // as in a fresh process, whatever ran before
        Level6 l;
        l.d.RunSeconds(3.5);  // every star has slid in
        c.arrange(l);
        // Read before the finger appears, from the stars at rest.
        auto [start, end] = c.run(l);
        // Placed at the start and one step of 0.1 on its way, or parked at once when it starts at the end.
        ASSERT_TRUE(l.d.RunUntil([&] { return !l.FingerParked(); }, 2));
        // The level has already run 3.5 s, so the hint is due about half a second into the wait,
        // one frame after the 4 s mark.
        EXPECT_NEAR(l.d.world().Time(), 4.0 + SceneDriver::Frame, 0.5 / 60);
        EXPECT_NEAR((l.FingerAt() - start).Length(), 0.1f, 1e-4f);
        // Keeps the last place seen before the finger parks. One more step of 0.1 from there must
        // reach the end of the run.
        Vec3 last;
        int steps = 0;
        while (!l.FingerParked()) {
            last = l.FingerAt();
            l.d.Step();
            ++steps;
        }
        EXPECT_TRUE(PositionsEqual(StepToward(last, end, 0.1f), end));
        // From above the park it takes ten steps of 0.1, the first one seen before this count began.
        if (PositionsEqual(start, {0, 10, -1})) {
            EXPECT_EQ(steps, 9);
        }
    }
}

TEST(Level6Test, TheStarsAndTheChestsAreBigEnoughAndApart) {
    Level6 l;
    // The stars are measured once they have slid in, since their spacing on the way is not the
    // spacing a player gets.
    l.d.RunSeconds(3.5);
    std::vector<SceneObject*> presses, drops;
    for (int i = 0; i < l.Slots(); ++i) presses.push_back(l.Slot(i));
    for (const ObjectRef& chest : l.Global().AllChest) drops.push_back(chest.Get());
    ExpectTouchable(presses);
    ExpectTouchable(drops);
}

TEST(Level6Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row gives a broken scene, the field the message must name and a piece of its wording.
    ExpectContentErrors(
        {
            {"Level6TenStars", "Level6Global.AllStars", "at least 11 stars"},
            {"Level6FourGold", "Level6Global.AllStars", "at most 3 stars tagged \"Gold\""},
            {"Level6StarWithoutChest", "Level6Global.AllStars[9]", "a tag \"Green\" that some entry of AllChest carries"},
            {"Level6SmallPool", "Level6Global.AllStars", "the 12 slots"},
            {"Level6StarOffLayer", "Level6Global.AllStars[4]", "layer 7"},
            {"Level6ChestWithoutClick", "Level6Global.AllChest[1]", "SoundClickItem"},
            {"Level6ChestWithoutPoints", "Level6Global.AllChest[2]", "Level6Chest"},
            {"Level6NegativeBusyPlaces", "Level6Chest.BusyPlaces", "0 or more"},
            {"Level6MarkerOffDepth", "Level6Spawn.SpawnPositionVector[2]", "depth 0"},
            {"Level6ShortMarkers", "Level6Spawn.SpawnPositionVector", "a slot marker for each of the 5"},
            {"Level6SpawnApart", "Level6Global", "Level6Spawn on the same object"},
        },
        Fixture());
}

// Refused and missed drops are silent, so a win gives one click for each of the 12 stars.
LH_TEST_SEEDS(Level6Autoplay, WinsWithTwelveClicksAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWinsWithClicks("Level6Chest", GetParam(), 12);
}

}  // namespace
}  // namespace lh::test
