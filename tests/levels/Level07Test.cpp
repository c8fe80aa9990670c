// Level 7: five tasks of completing an A B A B pattern with the item that goes on.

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
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level07/Level7Global.h"
#include "levels/level07/Level7Spawn.h"

namespace lh::test {
namespace {

const Vec3 Park{0, 10, 0};

DriverOptions Fixture() {
    return {.fixture = "level07"};
}

// The items of the task are the slots; the five pattern targets are the targets.
const LevelShape Shape{"Level7Logics", DefinitionIs(Level7Global::Definition), ListOn("Level7", &Level7Spawn::SpawnPosition),
                       ListOn("Level7", &Level7Spawn::TargetPosition)};

struct Level7 : LevelDriver {
    explicit Level7(const std::string& scene = "Level7Logics", DriverOptions o = {})
        : LevelDriver(Shape, std::move(o), scene) {}
    Level7Global& Global() { return *d.Find("Level7")->Get<Level7Global>(); }
    Level7Spawn& Spawner() { return *d.Find("Level7")->Get<Level7Spawn>(); }
    SceneObject* Target(int i) { return Spawner().TargetPosition[i].Get(); }
    SceneObject* Fifth() { return Target(Level7Spawn::Fifth); }
    SpriteId SpriteOf(SceneObject* o) { return o->Get<SpriteRenderer>()->sprite; }
    // The right item is A, the pattern's first picture, in slot 1 after the task's shuffle.
    SceneObject* Right() { return Slot(1); }
    SceneObject* Wrong() { return Slot(0); }
    void WaitUntilHome(SceneObject* item) { LevelDriver::WaitUntilHome(*item); }
    void Bring(SceneObject* item, Vec3 to) {
        WaitUntilHome(item);
        d.Drag(item->Position(), to);
    }
    // Solves the task and waits until the next one is built.
    void Solve() {
        SceneObject* right = Right();
        PutAway(1);
        d.RunUntil([&] { return Right() != right; }, 3);
        d.Step();
    }
};

// Whichever of the two start steps runs first, the fifth target starts each task with its own
// placeholder picture and scale.
TEST(Level7Test, EachTaskShowsABABOnTheFirstTargetsAndThePlaceholderOnTheFifth) {
    for (const char* scene : {"Level7Logics", "Level7GlobalFirst"}) {
        SCOPED_TRACE(scene);
        Level7 l(scene, Fixture());
        SceneObject* fifth = l.Fifth();
        SpriteId placeholder = l.SpriteOf(fifth);
        Vec3 placeholderScale = fifth->LocalScale();
        l.d.Step();
        EXPECT_EQ(WinBobbles::Victory, 1);
        EXPECT_TRUE(Level7Global::AllItemStatic.SameListAs(l.Global().AllItem));
        for (int task = 0; task < 3; ++task) {
            SCOPED_TRACE(task);
            EXPECT_EQ(l.SpriteOf(fifth), placeholder);
            EXPECT_EQ(fifth->LocalScale(), placeholderScale);
            SceneObject* a = l.Slot(1);
            SceneObject* b = l.Slot(2);
            EXPECT_NE(a->Name(), b->Name());
            EXPECT_EQ(fifth->Name(), a->Name());
            for (int t = 0; t < 4; ++t) {
                SceneObject* shown = t % 2 == 0 ? a : b;
                EXPECT_EQ(l.SpriteOf(l.Target(t)), l.SpriteOf(shown));
                EXPECT_EQ(l.Target(t)->LocalScale(), shown->LocalScale() * 100.0f);
                // The row is scaled down a hundredfold, so a target shows the item at its own size.
                EXPECT_NEAR(l.Target(t)->WorldScale().x, shown->WorldScale().x, 1e-5f);
            }
            // The slots are shuffled, but each clone stands where its own slot's marker is.
            for (int i = 0; i < 3; ++i) {
                Vec3 home = l.Slot(i)->Get<MoveItem>()->StartPosition;
                bool onAMarker = false;
                for (const ObjectRef& marker : l.Spawner().SpawnPositionVector)
                    onAMarker |= PositionsEqual(home, marker->Position());
                EXPECT_TRUE(onAMarker);
            }
            l.Solve();
        }
    }
}

TEST(Level7Test, TheRightItemOnTheFifthTargetCompletesThePatternAndTheNextTaskComesTwoSecondsLater) {
    Level7 l;
    l.d.Step();
    SceneObject* right = l.Right();
    std::vector<ObjectRef> items{l.Slot(0), l.Slot(1), l.Slot(2)};
    l.Bring(right, l.Fifth()->Position());
    double solved = l.d.world().Time();
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_EQ(Level7Global::NextFigure, 1);
    EXPECT_EQ(l.SpriteOf(l.Fifth()), l.SpriteOf(right));
    EXPECT_EQ(l.Fifth()->LocalScale(), right->LocalScale() * 100.0f);
    ASSERT_TRUE(l.d.RunUntil([&] { return l.Right() != right; }, 3));
    double gap = l.d.world().Time() - solved;
    EXPECT_GE(gap, 2.0 - 1e-9);
    EXPECT_LE(gap, 2.5 + SceneDriver::Frame);
    EXPECT_EQ(Level7Global::NextFigure, 0);
    l.d.Step();
    for (const ObjectRef& old : items) EXPECT_FALSE(old.Get()) << "the old items are destroyed";
    EXPECT_EQ(WinBobbles::Victory, 1);
}

// Leaving in the pause after a correct answer leaves the flag raised; the next visit starts afresh, and
// its first task waits for its own answer.
TEST(Level7Test, AVisitLeftDuringThePauseDoesNotSolveTheNextVisitsFirstTask) {
    {
        Level7 left;
        left.d.Step();
        left.Bring(left.Right(), left.Fifth()->Position());
        ASSERT_EQ(Level7Global::NextFigure, 1);
    }
    Level7 l;
    l.d.Step();
    SceneObject* first = l.Right();
    l.d.RunSeconds(3);
    EXPECT_EQ(l.Right(), first) << "the first task is still there";
    EXPECT_EQ(l.Clicks(), 0);
    for (int task = 0; task < Level7Global::Tasks - 1; ++task) l.Solve();
    EXPECT_EQ(WinBobbles::Victory, 1) << "four answers do not win";
}

struct MissCase {
    const char* name;
    const char* scene;
    std::function<SceneObject*(Level7&)> item;
    std::function<Vec3(Level7&)> to;
};

TEST(Level7Test, AnyOtherDropSendsTheItemBackHomeSilentlyAndTheTaskStays) {
    const MissCase cases[] = {
        {"a wrong item onto the fifth target", "Level7Logics", [](Level7& l) { return l.Wrong(); },
         [](Level7& l) { return l.Fifth()->Position(); }},
        {"the right item away from the targets", "Level7Logics", [](Level7& l) { return l.Right(); },
         [](Level7&) {
             return Vec3{0, -0.5f, 0};
         }},
        // A pattern target that takes drops and bears the right item's name is still not the answer.
        {"the right item onto a pattern target of its name", "Level7PatternTakesDrops",
         [](Level7& l) {
             l.Target(0)->SetName(l.Right()->Name());
             return l.Right();
         },
         [](Level7& l) { return l.Target(0)->Position(); }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level7 l(c.scene, Fixture());
        l.d.Step();
        SceneObject* item = c.item(l);
        SpriteId fifthPicture = l.SpriteOf(l.Fifth());
        SpriteId firstPicture = l.SpriteOf(l.Target(0));
        Vec3 home = item->Get<MoveItem>()->StartPosition;
        l.Bring(item, c.to(l));
        EXPECT_TRUE(PositionsEqual(item->Position(), home));
        EXPECT_TRUE(item->ActiveSelf());
        EXPECT_EQ(item->Get<MoveItem>()->State, 0);
        EXPECT_EQ(Level7Global::NextFigure, 0);
        EXPECT_EQ(l.SpriteOf(l.Fifth()), fifthPicture);
        EXPECT_EQ(l.SpriteOf(l.Target(0)), firstPicture);
        EXPECT_TRUE(l.d.audio.plays.empty());
        SceneObject* right = l.Right();
        l.d.RunSeconds(3);
        EXPECT_EQ(l.Right(), right) << "the task stays";
    }
}

TEST(Level7Test, TheHintLeadsFromTheRightItemToTheFifthTargetEvenDuringThePause) {
    Level7 l;
    l.d.Step();
    Vec3 end = l.Fifth()->Position();
    end.z = -1;
    SceneObject* right = l.Right();
    l.WaitUntilHome(right);
    ASSERT_TRUE(l.d.RunUntil([&] { return !PositionsEqual(l.FingerAt(), Park); }, 8));
    EXPECT_EQ(l.Global().StartPosition, (Vec3{right->Position().x, right->Position().y, -1}));
    EXPECT_EQ(l.Global().EndPosition, end);
    EXPECT_TRUE(PositionsEqual(l.LastBeforePark(Park), end));
}

// A hint that falls in the pause after an answer runs from the answered (now inactive) item.
TEST(Level7Test, AHintDuringThePauseStartsFromTheAnsweredItem) {
    double firstHint = 0;
    {
        Level7 quiet;
        ASSERT_TRUE(quiet.d.RunUntil([&] { return !PositionsEqual(quiet.FingerAt(), Park); }, 8));
        firstHint = quiet.d.world().Time();
    }
    Level7 l;
    l.d.RunSeconds(firstHint - 1.0);
    // Answered without a press, so the idle count goes on and its hint comes within the pause.
    SceneObject* right = l.Right();
    Vec3 answeredAt = right->Position();
    right->SetActive(false);
    Level7Global::NextFigure = 1;
    ASSERT_TRUE(l.d.RunUntil([&] { return !PositionsEqual(l.FingerAt(), Park); }, 2));
    EXPECT_EQ(l.Right(), right) << "still in the pause";
    EXPECT_EQ(l.Global().StartPosition, (Vec3{answeredAt.x, answeredAt.y, -1}));
}

TEST(Level7Test, FiveSolvedTasksSwitchTheItemsOffAndWinAndHintsEndAtOnceAfterwards) {
    Level7 l;
    l.d.Step();
    for (int task = 0; task < 4; ++task) l.Solve();
    SceneObject* right = l.Right();
    l.Bring(right, l.Fifth()->Position());
    std::vector<SceneObject*> items{l.Slot(0), l.Slot(1), l.Slot(2)};
    EXPECT_EQ(WinBobbles::Victory, 1);
    ASSERT_TRUE(l.d.RunUntil([&] { return WinBobbles::Victory == 0; }, 3));
    for (SceneObject* item : items) EXPECT_FALSE(item->ActiveSelf());
    EXPECT_EQ(l.SpriteOf(l.Fifth()), l.SpriteOf(right)) << "the last answer stays";
    EXPECT_EQ(l.Clicks(), 5);
    l.d.Step();
    EXPECT_EQ(l.Global().Stop, 1);
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level7Logics"});
    l.ExpectFingerStaysAt(Park, 8 * 60);
}

TEST(Level7Test, BadContentIsRejectedAtLoadNamingTheField) {
    ExpectContentErrors(
        {
            {"Level7FourTargets", "Level7Spawn.TargetPosition", "at least 5"},
            {"Level7TwoSlots", "Level7Spawn.SpawnPosition", "at least 3"},
            {"Level7ShortMarkers", "Level7Spawn.SpawnPositionVector", "3"},
            {"Level7TwoItems", "Level7Global.AllItem", "at least 3"},
            {"Level7ItemTwice", "Level7Global.AllItem[2]", "\"ShapeCircle\" again"},
            {"Level7AnswerWithoutClick", "Level7Spawn.TargetPosition[4]", "SoundClickItem"},
            {"Level7AnswerOffLayer", "Level7Spawn.TargetPosition[4]", "layer 9"},
            // The answer's place under an inactive parent takes no drop: the level could never be won.
            {"Level7AnswerHidden", "Level7Spawn.TargetPosition[4]", "authored active"},
        },
        Fixture());
}

// The autoplay player follows only the hint finger; five tasks, one answer each.
LH_TEST_SEEDS(Level7Autoplay, WinsWithOneClickPerAnswerAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWins("Level7Logics", GetParam(), 100, 5);
}

}  // namespace
}  // namespace lh::test
