// Level 3: animals come one by one to the middle; the child brings each the three shapes the frame asks
// for, and the animal walks off.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/Direction.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level03/Level3Global.h"
#include "levels/level03/Level3Spawn.h"

namespace lh::test {
namespace {

const Vec3 Park{0, 10, 0};
const Vec3 Center{0, 0, 3};
const Vec3 Away{15, 0, 3};

DriverOptions Fixture() {
    return {.fixture = "level03"};
}

// The shapes not yet wanted are the slots; the animals are the targets, and the one in the middle bears
// the wanted shape's name.
const LevelShape Level3Shape = ShapeOf<Level3Global, Level3Spawn>("Level3Shapes", "Level3", &Level3Global::AllAnimals,
                                                                  &Level3Spawn::SpawnPosition);

struct Level3 : LevelDriver {
    explicit Level3(const std::string& scene = "Level3Shapes", DriverOptions o = {})
        : LevelDriver(Level3Shape, std::move(o), scene) {}
    Level3Global& Global() { return *d.Find("Level3")->Get<Level3Global>(); }
    Level3Spawn& Spawner() { return *d.Find("Level3")->Get<Level3Spawn>(); }
    SpriteRenderer& SpriteOf(const ObjectRef& o) { return *o->Get<SpriteRenderer>(); }
    bool Asking() { return Global().AnimalCenter && SpriteOf(Global().Figure).visible; }
    // Waits until an animal stands in the middle and the frame shows the shape it wants.
    bool WaitForTask(double seconds = 6) {
        return d.RunUntil([&] { return Asking(); }, seconds);
    }
    SceneObject* Middle() { return Global().AnimalCenter.Get(); }
    // The active shape on the play layer that bears `name`.
    SceneObject* Shape(const std::string& name) {
        for (SceneObject* o : d.All(name))
            if (o->ActiveInScene() && o->Layer() == 13) return o;
        return nullptr;
    }
    SceneObject* Wanted() { return Shape(Middle()->Name()); }
    SceneObject* NotWanted() { return FirstActive(Spawner().SpawnPosition); }
    void WaitUntilHome(SceneObject* shape) { LevelDriver::WaitUntilHome(*shape); }
    // Brings the shape onto the animal the level's rule names for it, or onto `to`.
    void Bring(SceneObject* shape) {
        SceneObject* animal = TargetOf(*shape);
        ASSERT_NE(animal, nullptr) << shape->Name();
        Bring(shape, animal->Position());
    }
    void Bring(SceneObject* shape, Vec3 to) {
        WaitUntilHome(shape);
        d.Drag(shape->Position(), to);
    }
};

TEST(Level3Test, TheTourIsShuffledAndEachAnimalArrivesToFiveFreshShapesAndAsksForOne) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Level3 l("Level3Shapes", {.seed = seed});
        EXPECT_EQ(WinBobbles::Victory, 1);
        EXPECT_EQ(Level3Global::ThreeFiguresComplete, -1);
        EXPECT_TRUE(Level3Global::AllItemStatic.SameListAs(l.Global().AllItem));
        // The shuffle never draws the last index, so the animal authored last is always moved away.
        EXPECT_NE(l.Global().AllAnimals[3]->Name(), "Frog");
        SceneObject* first = l.Global().AllAnimals[0].Get();
        std::string ownName = first->Name();
        ASSERT_TRUE(l.WaitForTask());
        EXPECT_EQ(l.Middle(), first);
        EXPECT_TRUE(PositionsEqual(first->Position(), Center));
        ASSERT_EQ(l.Spawner().SpawnPosition.Count(), 4) << "the wanted shape left the list";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(l.Shape(Level3Global::AllItemStatic[i]->Name())->Get<MoveItem>()->StartPosition,
                      l.Spawner().SpawnPositionVector[i]->Position());
        SceneObject* wanted = l.Wanted();
        ASSERT_NE(wanted, nullptr);
        EXPECT_NE(first->Name(), ownName);
        EXPECT_EQ(l.SpriteOf(l.Global().Figure).sprite, wanted->Get<SpriteRenderer>()->sprite);
        EXPECT_TRUE(l.SpriteOf(l.Global().Task).visible);
    }
}

TEST(Level3Test, ThreeGoodDropsFillTheSlotsThenTheAnimalLeavesAndTheNextComes) {
    Level3 l;
    ASSERT_TRUE(l.WaitForTask());
    SceneObject* animal = l.Middle();
    std::vector<SceneObject*> offered;
    for (const ObjectRef& s : l.Spawner().SpawnPosition) offered.push_back(s.Get());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        SceneObject* wanted = l.Wanted();
        SpriteId picture = wanted->Get<SpriteRenderer>()->sprite;
        int clicks = l.Clicks();
        l.Bring(wanted);
        l.d.Step();
        EXPECT_FALSE(wanted->ActiveSelf());
        EXPECT_EQ(l.Clicks(), clicks + 1);
        EXPECT_EQ(Level3Global::ThreeFiguresComplete, k);
        const SpriteRenderer& slot = l.SpriteOf(l.Global().ThreeFigures[k]);
        EXPECT_TRUE(slot.visible);
        EXPECT_EQ(slot.sprite, picture);
        if (k < 2) {
            EXPECT_EQ(l.Global().StageMove, 0);
            EXPECT_NE(l.Wanted(), nullptr) << "a new shape is wanted";
        }
    }
    EXPECT_EQ(l.Global().StageMove, 1);
    EXPECT_EQ(l.Spawner().SpawnPosition.Count(), 2);
    // The frame stays up until the tour's next look, at most a second later.
    ASSERT_TRUE(l.d.RunUntil([&] { return !l.SpriteOf(l.Global().Task).visible; }, 1.0 + SceneDriver::Frame));
    EXPECT_FALSE(l.SpriteOf(l.Global().Figure).visible);
    for (SceneObject* s : offered) EXPECT_FALSE(s->ActiveSelf());
    ASSERT_TRUE(l.d.RunUntil([&] { return PositionsEqual(animal->Position(), Away); }, 4));
    l.d.Step();
    for (const ObjectRef& slot : l.Global().ThreeFigures) EXPECT_FALSE(l.SpriteOf(slot).visible);
    EXPECT_EQ(Level3Global::ThreeFiguresComplete, -1);
    EXPECT_EQ(WinBobbles::Victory, 1);
    ASSERT_TRUE(l.WaitForTask());
    EXPECT_EQ(l.Middle(), l.Global().AllAnimals[1].Get());
    EXPECT_TRUE(animal->ActiveSelf()) << "animals that have gone stay where they went";
}

struct MissCase {
    const char* name;
    bool waitForArrival;
    std::function<SceneObject*(Level3&)> shape;
    Vec3 to;
};

TEST(Level3Test, AMissedDropGoesBackHomeSilentlyAndFillsNoSlot) {
    const MissCase cases[] = {
        {"a shape that is not wanted, onto the animal", true, [](Level3& l) { return l.NotWanted(); }, {0, 0, 0}},
        {"the wanted shape, away from the animal", true, [](Level3& l) { return l.Wanted(); }, {-3, 2, 0}},
        {"a shape onto the animal while it walks in",
         false,
         [](Level3& l) { return l.Shape(Level3Global::AllItemStatic[0]->Name()); },
         {0, 0, 0}},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level3 l;
        if (c.waitForArrival) {
            ASSERT_TRUE(l.WaitForTask());
        } else {
            // Shapes and animal are on their way; the animal is put under the drop so only its name can
            // refuse it.
            l.d.RunSeconds(1.5);
            ASSERT_FALSE(l.Asking());
            l.Global().AllAnimals[0]->SetPosition({0, 0, 3});
        }
        SceneObject* shape = c.shape(l);
        ASSERT_NE(shape, nullptr);
        Vec3 home = shape->Get<MoveItem>()->StartPosition;
        l.d.Drag(shape->Position(), c.to);
        l.d.Step();
        EXPECT_TRUE(PositionsEqual(shape->Position(), home));
        EXPECT_TRUE(shape->ActiveSelf());
        EXPECT_EQ(Level3Global::ThreeFiguresComplete, -1);
        EXPECT_TRUE(l.d.audio.plays.empty());
    }
}

struct GoneCase {
    const char* name;
    int destroyed;  // shapes destroyed before the animal arrives
    int stageMove;  // what the arrival's choice leaves
};

// A shape that is gone is dropped from the list before the next draw, so the choice always ends.
TEST(Level3Test, AShapeThatIsGoneIsDroppedFromTheDrawInsteadOfDrawnForEver) {
    const GoneCase cases[] = {
        {"two of five gone", 2, 0},
        {"all five gone", 5, 1},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level3 l;
        l.d.RunSeconds(1.1);
        ASSERT_EQ(l.Spawner().SpawnPosition.Count(), 5);
        for (int i = 0; i < c.destroyed; ++i) l.d.world().Destroy(*l.Spawner().SpawnPosition[i]);
        l.d.Step();
        ASSERT_TRUE(l.d.RunUntil([&] { return l.Global().AnimalCenter.Get() != nullptr; }, 4));
        EXPECT_EQ(l.Global().StageMove, c.stageMove);
        if (c.stageMove == 0) {
            // A live shape is wanted, and at most the entries drawn on the way were dropped.
            ASSERT_NE(l.Wanted(), nullptr);
            EXPECT_LE(l.Spawner().SpawnPosition.Count(), 4);
            EXPECT_GE(l.Spawner().SpawnPosition.Count(), 2);
        } else {
            EXPECT_LT(l.Spawner().SpawnPosition.Count(), 3);
            SceneObject* animal = l.Middle();
            EXPECT_TRUE(l.d.RunUntil([&] { return PositionsEqual(animal->Position(), Away); }, 5))
                << "an animal with nothing to ask for walks on";
        }
    }
}

// The wanted shape is chosen when the animal arrives, while it may still slide in; a finger started
// from where it was then would lead the child (and the autoplay) to empty space.
TEST(Level3Test, TheHintStartsFromWhereTheWantedShapeLiesWhenTheFingerRuns) {
    Level3 l;
    // A long slide keeps the shapes on their way until after the first hint.
    Direction::directionStatic = {0, -9, 0};
    ASSERT_TRUE(l.WaitForTask());
    Vec3 chosenAt = l.Global().StartPosition;
    SceneObject* wanted = l.Wanted();
    ASSERT_TRUE(l.d.RunUntil([&] { return !PositionsEqual(l.FingerAt(), Park); }, 8));
    EXPECT_FALSE(PositionsEqual(wanted->Position(), wanted->Get<MoveItem>()->StartPosition)) << "still sliding";
    EXPECT_GT((wanted->Position() - chosenAt).Length(), 1.0f);
    Vec3 finger = l.FingerAt();
    // Placed on the shape (before this frame's slide step), at depth -1, one finger step on its way.
    EXPECT_NEAR(finger.x, wanted->Position().x, 0.15f);
    EXPECT_NEAR(finger.y, wanted->Position().y, 0.15f);
    EXPECT_FLOAT_EQ(finger.z, -1);
    EXPECT_TRUE(PositionsEqual(l.LastBeforePark(Park), {0, 0, -1}));
}

TEST(Level3Test, TheLastAnimalsExitWinsAndNoHintShowsAfterwards) {
    Level3 l("Level3OneAnimal", Fixture());
    ASSERT_TRUE(l.WaitForTask());
    SceneObject* animal = l.Middle();
    for (int i = 0; i < 3; ++i) {
        l.Bring(l.Wanted());
        l.d.Step();
    }
    // The counter stays 1 while the animal walks off.
    while (!PositionsEqual(animal->Position(), Away)) {
        ASSERT_EQ(WinBobbles::Victory, 1);
        l.d.Step();
    }
    l.d.Step();
    EXPECT_EQ(WinBobbles::Victory, 0);
    l.d.Step();
    EXPECT_EQ(l.Global().Stop, 1);
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level3OneAnimal"});
    l.ExpectFingerStaysAt(Park, 8 * 60);

    Level3 none("Level3NoAnimals", Fixture());
    ASSERT_TRUE(none.d.RunUntil([&] { return WinBobbles::Victory == 0; }, 2));
    EXPECT_NEAR(none.d.world().Time(), 1.0, 1.5 / 60);
}

TEST(Level3Test, BadContentIsRejectedAtLoadNamingTheField) {
    ExpectContentErrors(
        {
            {"Level3FourShapes", "Level3Global.AllItem", "at least 5"},
            {"Level3FourMarkers", "Level3Spawn.SpawnPositionVector", "at least 5"},
            {"Level3TwoSlots", "Level3Global.ThreeFigures", "at least 3"},
            {"Level3ShapeTwice", "Level3Global.AllItem[3]", "\"ShapeCircle\" again"},
            {"Level3AnimalNamedLikeAShape", "Level3Global.AllAnimals[2]", "no shape"},
            {"Level3AnimalWithoutClick", "Level3Global.AllAnimals[1]", "SoundClickItem"},
            {"Level3TaskWithoutSprite", "Level3Global.Task", "Sprite"},
            {"Level3SpawnApart", "Level3Global", "Level3Spawn on the same object"},
        },
        Fixture());
}

// The autoplay player follows only the hint finger; four animals take three shapes each.
LH_TEST_SEEDS(Level3Autoplay, WinsWithOneClickPerShapeAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWins("Level3Shapes", GetParam(), 140, 4 * 3);
}

}  // namespace
}  // namespace lh::test
