// Level 10: stage by stage, three copies of one picture in three sizes go onto the places of their size.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "RunGame.h"
#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"
#include "levels/level10/Level10Global.h"

namespace lh::test {
namespace {

// The finger's resting place in this level. Finding it anywhere else is how the tests tell that a
// hint is running, so this value must match the scene.
const Vec3 Park{0, 10, 0};

// Every variant scene below is opened with these options; plain Level10 also runs without them.
DriverOptions Fixture() {
    return {.fixture = "level10"};
}

// The copies of the current stage are the slots; the drop places are the targets.
const LevelShape Shape =
    ShapeOf<Level10Global, Level10Global>("Level10", "Level10", &Level10Global::AllTarget, &Level10Global::AllPlace);

struct Level10 : LevelDriver {
    // The scene name can vary because each variant keeps an object named "Level10", which Global()
    // looks up.
    explicit Level10(const std::string& scene = "Level10", DriverOptions o = {})
        : LevelDriver(Shape, std::move(o), scene) {}
    Level10Global& Global() { return *d.Find("Level10")->Get<Level10Global>(); }
    SceneObject* Copy(int i) { return Slot(i); }
    // Takes the first place with the tag and returns null when there is none. The pairing test
    // asserts on that null before it uses the place.
    SceneObject* PlaceFor(const std::string& tag) {
        for (const ObjectRef& place : Global().AllTarget)
            if (place->Tag() == tag) return place.Get();
        return nullptr;
    }
    // The hidden picture of that name inside a place.
    SceneObject* Picture(SceneObject* place, const std::string& name) {
        // Looks at direct children only and gives null when no name fits, which Shown would then
        // dereference.
        for (SceneObject* child : place->Children())
            if (child->Name() == name) return child;
        return nullptr;
    }
    bool Shown(SceneObject* picture) { return picture->Get<SpriteRenderer>()->visible; }
    // The qualified call is needed: this pointer version hides the base's function of the same
    // name, which takes a reference.
    void WaitUntilHome(SceneObject* copy) { LevelDriver::WaitUntilHome(*copy); }
    // Places the current stage's three copies and waits for the next stage (or the end).
    void PlayStage() {
        // Remembered before the drops, because Copy(0) reads the level's current list and a
        // changed first entry is the sign that the next stage has come.
        SceneObject* first = Copy(0);
        for (int i = 0; i < 3; ++i) PutAway(i);
        // A count of 3 is not enough, since the old copies also number three. It is tested first
        // so that Copy(0) is not read from a list still being filled. The result is ignored: after
        // the last stage no new copies come.
        d.RunUntil([&] { return Global().AllPlace.Count() == 3 && Copy(0) != first; }, 3);
        d.Step();  // the new copies' start steps
    }
};

// Tag and size are two separate ways to name a place. For each copy the tag picks the place, then
// that place's size must fit the copy, so a stage that mixed the two up fails here.
TEST(Level10Test, EachStageClonesThreeCopiesWhoseSizeAndTagStayPaired) {
    for (const char* scene : {"Level10", "Level10FourSizes"}) {
        SCOPED_TRACE(scene);
        Level10 l(scene, Fixture());
        l.d.Step();
        EXPECT_EQ(WinBobbles::Victory, 1);
        // The number of stages comes from the scene's own item list, so both scenes run through
        // the same loop.
        for (int stage = 0; stage < l.Global().AllItem.Count(); ++stage) {
            SCOPED_TRACE(stage);
            ASSERT_EQ(l.Global().AllPlace.Count(), 3);
            std::set<std::string> tags;
            for (int i = 0; i < 3; ++i) {
                SceneObject* copy = l.Copy(i);
                EXPECT_EQ(copy->Name(), l.Global().AllItem[stage]->Name());
                // Home is the spawn point of the same index, even while the copy is still sliding
                // towards it.
                EXPECT_EQ(copy->Get<MoveItem>()->StartPosition, l.Global().AllSpawn[i]->Position());
                SceneObject* place = l.PlaceFor(copy->Tag());
                ASSERT_NE(place, nullptr) << copy->Tag();
                // Compared with SameSize and not with ==, because a world scale is a product of
                // the parents' scales and may be off by a rounding error.
                EXPECT_TRUE(Level10Global::SameSize(place->WorldScale().x, copy->LocalScale().x));
                tags.insert(copy->Tag());
            }
            // A set drops duplicates: two copies with one tag would leave 2 here, and one of the
            // three places would stay unfilled.
            EXPECT_EQ(tags.size(), 3u);
            l.PlayStage();
        }
    }
}

TEST(Level10Test, ACorrectDropShowsThePictureOfItsNameClicksAndTheNextStageFollowsASecondLater) {
    Level10 l;
    l.d.Step();
    // The names are collected up front so that each new stage can be checked against the authored
    // order.
    std::vector<std::string> stages;
    for (const ObjectRef& item : l.Global().AllItem) stages.push_back(item->Name());
    for (int stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        for (int i = 0; i < 3; ++i) {
            SceneObject* copy = l.Copy(i);
            SceneObject* place = l.PlaceFor(copy->Tag());
            SceneObject* picture = l.Picture(place, copy->Name());
            // The picture must start hidden, or finding it visible after the drop would prove
            // nothing.
            ASSERT_FALSE(l.Shown(picture));
            int clicks = l.Clicks();
            l.PutAway(i);
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_TRUE(l.Shown(picture));
            // The list runs on across stages. The second drop (i = 1) of the third stage (stage =
            // 2) makes 2 * 3 + 1 + 1 = 8.
            EXPECT_EQ(Level10Global::AllBusyPlace.Count(), stage * 3 + i + 1);
            EXPECT_EQ(Level10Global::AllBusyPlace.Items().back().Get(), picture);
            EXPECT_EQ(l.Clicks(), clicks + 1);
            // The third drop's 0 is set back to 3 at the loop's next look.
            if (i < 2) {
                EXPECT_EQ(Level10Global::next, 2 - i);
            }
        }
        // Read right after the third drop, as the start of the one-second wait measured below.
        double placed = l.d.world().Time();
        SceneObject* old = l.Copy(0);
        // The fourth stage has no successor, so the loop leaves before waiting for new copies; the
        // wait for the show takes over.
        if (stage == 3) break;
        ASSERT_TRUE(l.d.RunUntil([&] { return l.Global().AllPlace.Count() == 3 && l.Copy(0) != old; }, 3));
        // The small allowance absorbs rounding in the summed frame times. The upper bound leaves
        // half a second and one frame for the level to notice that the stage is complete.
        EXPECT_GE(l.d.world().Time() - placed, 1.0 - 1e-9);
        EXPECT_LE(l.d.world().Time() - placed, 1.5 + SceneDriver::Frame);
        EXPECT_EQ(Level10Global::next, 3);
        EXPECT_EQ(l.Copy(0)->Name(), stages[stage + 1]);
        EXPECT_FALSE(old->ActiveSelf()) << "the placed copies stay, inactive";
    }
    EXPECT_TRUE(l.d.RunUntil([&] { return !l.d.Events("show").empty(); }, 5));
    EXPECT_EQ(WinBobbles::Victory, 1) << "the show starts without the counter";
}

using MissCase = MissedDrop<Level10>;

// A miss must leave no trace: the copy goes back, the counter and the list of filled places stay
// as they were, and no sound plays. The third case separates the point of pick-up from the copy's
// home, which are the same once the slide is over.
TEST(Level10Test, AWrongDropSendsTheCopyBackToWhereItWasPickedUpSilently) {
    const MissCase cases[] = {
        {"onto the place of another size", true,
         [](Level10& l, SceneObject& copy) { return l.TargetNotOf(copy)->Position(); }},
        {"onto the floor, away from every place", true,
         [](Level10&, SceneObject&) {
             return Vec3{-7.5f, -1, 0};
         }},
        {"picked while sliding in and dropped on the wrong place", false,
         [](Level10& l, SceneObject& copy) { return l.TargetNotOf(copy)->Position(); }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level10 l;
        // Ten frames are enough for the copies to exist but not to arrive, which the third case
        // relies on.
        l.d.Step(10);
        SceneObject* copy = l.Copy(1);
        if (c.waitForSlide) l.WaitUntilHome(copy);
        Vec3 picked = copy->Position();
        // Checks the setup itself: the copy is at its home exactly when the case waited for the
        // slide. Without this the third case could quietly turn into a repeat of the first.
        ASSERT_EQ(PositionsEqual(picked, copy->Get<MoveItem>()->StartPosition), c.waitForSlide);
        l.d.Drag(picked, c.dropAt(l, *copy));
        EXPECT_TRUE(PositionsEqual(copy->Position(), picked));
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(Level10Global::next, 3);
        EXPECT_TRUE(Level10Global::AllBusyPlace.Empty());
        EXPECT_TRUE(l.d.audio.plays.empty());
        // A further second gives an interrupted slide time to show itself if it were still
        // running.
        l.d.RunSeconds(1);
        EXPECT_TRUE(PositionsEqual(copy->Position(), picked)) << "the slide-in does not resume";
    }
}

TEST(Level10Test, AfterTheLastStageThePicturesHopInTurnAndTheShowStartsHalfASecondLater) {
    Level10 l;
    l.d.Step();
    // The last stage is placed by hand below and not with PlayStage, whose wait for new copies
    // would run past the hops to be timed.
    for (int stage = 0; stage < 3; ++stage) l.PlayStage();
    for (int i = 0; i < 3; ++i) l.PutAway(i);
    std::vector<SceneObject*> pictures;
    std::vector<float> restY;
    // The list is in order of placing, so an index here is also the picture's turn to hop.
    for (const ObjectRef& p : Level10Global::AllBusyPlace) {
        pictures.push_back(p.Get());
        restY.push_back(p->Position().y);
    }
    ASSERT_EQ(pictures.size(), 12u);
    // -1 means not seen yet, so each picture's rise and the show are recorded only once.
    std::vector<double> rose(pictures.size(), -1);
    double show = -1;
    for (int frame = 0; frame < 4 * 60 && show < 0; ++frame) {
        l.d.Step();
        // All pictures are timed at the same height, 0.05 above rest, so the frames needed to
        // reach it cancel out when two times are subtracted.
        for (size_t i = 0; i < pictures.size(); ++i)
            if (rose[i] < 0 && pictures[i]->Position().y > restY[i] + 0.05f) rose[i] = l.d.world().Time();
        if (!l.d.Events("show").empty()) show = l.d.world().Time();
        ASSERT_TRUE(PositionsEqual(l.FingerAt(), Park)) << "no hint once the stages are over";
    }
    ASSERT_GT(show, 0);
    // 0.1 s is six frames at 60 a second. A tolerance of half a frame accepts exactly six, not
    // five or seven.
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NEAR(rose[i] - rose[i - 1], 0.1, 0.5 / 60) << i;
    // The last picture's own 0.1 s turn comes first, then the half second: 0.6 s in total.
    EXPECT_NEAR(show - rose.back(), 0.1 + 0.5, 1.5 / 60);
    l.d.RunSeconds(2.5);
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_FLOAT_EQ(pictures[i]->Position().y, restY[i]) << "back down";
}

// The two smallest item lists: with none, the level goes straight to its end wait; with one, three
// drops must lead to the show without a second stage.
TEST(Level10Test, WithoutItemsTheShowStartsHalfASecondAfterTheSceneAndOneItemMakesOneStage) {
    Level10 none("Level10NoItems", Fixture());
    ASSERT_TRUE(none.d.RunUntil([&] { return !none.d.Events("show").empty(); }, 2));
    EXPECT_NEAR(none.d.world().Time(), 0.5, 1.5 / 60);

    Level10 one("Level10OneItem", Fixture());
    one.d.Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(one.Copy(i)->Name(), "SizeCar");
    for (int i = 0; i < 3; ++i) one.PutAway(i);
    EXPECT_TRUE(one.d.RunUntil([&] { return !one.d.Events("show").empty(); }, 3));
}

struct HintCase {
    const char* scene;
    // Runs after the scene's first step and brings the level to the state in which the hint is
    // awaited.
    std::function<void(Level10&)> arrange;
    // Index of the copy the finger should start from: 0 at the beginning, 1 once copy 0 has been
    // put away.
    int expectedCopy;
};

// Under a scaled shelf a place's world scale is a product that is not exactly the authored factor;
// the finger must still find it, or it would lead the copy to the wrong place for ever.
TEST(Level10Test, TheHintLeadsTheFirstCopyStillToPlaceToThePlaceOfItsSize) {
    const HintCase cases[] = {
        {"Level10", [](Level10&) {}, 0},
        {"Level10", [](Level10& l) { l.PutAway(0); }, 1},
        {"Level10Shelf", [](Level10&) {}, 0},
        {"Level10Shelf", [](Level10& l) { l.PutAway(0); }, 1},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Level10 l(c.scene, Fixture());
        l.d.Step();
        // Becomes true when at least one place has a world scale equal to none of the authored
        // factors.
        bool inexact = false;
        for (const ObjectRef& place : l.Global().AllTarget) {
            bool authored = false;
            // The exact == is intended here, as the aim is to detect the rounding that SameSize
            // tolerates.
            for (float s : l.Global().AllScale) authored |= place->WorldScale().x == s;
            inexact |= !authored;
        }
        // Proves that the shelf scene really has an inexact scale and the plain one does not;
        // otherwise the shelf cases would test nothing new.
        EXPECT_EQ(inexact, std::string(c.scene) == "Level10Shelf");
        c.arrange(l);
        l.d.Step();
        ASSERT_TRUE(l.d.RunUntil([&] { return !PositionsEqual(l.FingerAt(), Park); }, 12));
        SceneObject* copy = l.Copy(c.expectedCopy);
        Vec3 end = l.PlaceFor(copy->Tag())->Position();
        EXPECT_EQ(l.Global().StartPosition, copy->Position());
        EXPECT_EQ(l.Global().EndPosition, end);
        // The stored end point alone does not show that the finger got there, so its last position
        // before it returns to rest is checked too.
        EXPECT_TRUE(PositionsEqual(l.LastBeforePark(Park), end));
    }
}

// Complements the hint test: drops, too, must match sizes under the scaled shelf, through all four
// stages.
TEST(Level10Test, TheShelvedScenePlaysToTheEnd) {
    Level10 l("Level10Shelf", Fixture());
    l.d.Step();
    for (int stage = 0; stage < 4; ++stage) l.PlayStage();
    EXPECT_EQ(Level10Global::AllBusyPlace.Count(), 12);
    EXPECT_TRUE(l.d.RunUntil([&] { return !l.d.Events("show").empty(); }, 3));
}

TEST(Level10Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row gives a scene with one mistake, the field its error must name and a piece of the
    // wording.
    ExpectContentErrors(
        {
            {"Level10TwoSpawns", "Level10Global.AllSpawn", "at least 3"},
            {"Level10TwoScales", "Level10Global.AllScale", "at least 3"},
            {"Level10ShortSizes", "Level10Global.AllSize", "a size tag for each of the 3"},
            {"Level10SizeWithoutPlace", "Level10Global.AllSize[2]", "tagged \"Small\" with a world x-scale of 0.6"},
            {"Level10PictureWithoutHop", "Level10Global.AllTarget[1]", "carries WinUp"},
            {"Level10PlaceWithoutClick", "Level10Global.AllTarget[0]", "SoundClickItem"},
        },
        Fixture());
}

// The autoplay player follows only the hint finger. The counter stays 1 here: the level starts the show
// itself, so the win is the show, the return to level select and one click per placed copy.
LH_TEST_SEEDS(Level10Autoplay, WinsWithOneClickPerCopyAndReturnsToLevelSelect, AutoplaySeeds()) {
    GameRun run = RunGame("--autoplay --scene Level10 --seconds 130 --seed " + std::to_string(GetParam()));
    EXPECT_EQ(run.exitCode, 0);
    bool shown = false, back = false;
    for (const TraceLine& t : run.trace) {
        // The order of these checks matters: a return to level select counts only once the show
        // has been seen, and a counter at 0 is wrong only before it.
        if (t.event == "show" && t.details == "Level10") shown = true;
        if (shown && t.event == "scene" && t.details == "SellectScene") back = true;
        EXPECT_FALSE(!shown && t.event == "victory" && t.details == "0") << run.text;
    }
    EXPECT_TRUE(shown) << run.text;
    EXPECT_TRUE(run.Has("won", "Level10")) << run.text;
    EXPECT_TRUE(back) << run.text;
    // Four stages of three copies: 12 clicks, so a wrong drop that clicked would raise the number.
    EXPECT_EQ(ClicksBeforeShow(run, "Level10"), 4 * 3) << run.text;
}

}  // namespace
}  // namespace lh::test
