// Level 12: after the opening the targets are called in shuffled order; tapping the figure of the called
// target's name sends it flying onto the target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Animator.h"
#include "Autoplay.h"
#include "Collider.h"
#include "LevelDriver.h"
#include "Random.h"
#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/WinBobbles.h"
#include "levels/level12/Level12.h"
#include "levels/level12/Level12Item.h"
#include "levels/level12/Level12Mouse.h"

namespace lh::test {
namespace {

// The finger's resting place; a hint is recognised by the finger leaving it.
const Vec3 Park{0, -6, 0};
// Seconds from the start of the scene until the first target is called. Before that the static
// target list is empty.
constexpr double Opening = 5.5;
// The order before the shuffle. It must match the scene, since the shuffle test replays its swaps
// on this list.
const std::vector<std::string> AuthoredTargets{"Star", "Heart", "Moon", "Flower", "Drop", "Leaf", "Diamond", "House"};

// A tap level seen as slots and targets: the objects to tap, and where they fly.
const LevelShape Shape = ShapeOf<Level12, Level12>("Level12", "Level12", &Level12::AllTarget, &Level12::AllItem);

struct Level12Play : LevelDriver {
    explicit Level12Play(DriverOptions o = {}) : LevelDriver(Shape, std::move(o)) {}
    Level12& Level() { return *d.Find("Level12")->Get<Level12>(); }
    // Valid only between the end of the opening and the last landing: earlier the list is empty,
    // and at count 8 the index is past its end.
    SceneObject* Called() { return Level12::AllTargetStatic[Level12::count].Get(); }
    SceneObject* FigureNamed(const std::string& name) {
        for (const ObjectRef& f : Level().AllItem)
            if (f->Name() == name) return f.Get();
        return nullptr;
    }
    // Skips figures whose collider is off, as those have already been sent. It asks for the called
    // target, so the opening must be over.
    SceneObject* WrongFigure() {
        for (const ObjectRef& f : Level().AllItem)
            if (f->Name() != Called()->Name() && f->Get<Collider>()->enabled) return f.Get();
        return nullptr;
    }
    void PastOpening() {
        d.RunUntil([] { return !Level12::AllTargetStatic.Empty(); }, Opening + 1);
    }
    // Taps the called figure and waits for its landing, when the next target is called.
    void FillCalled() {
        // The count rises on landing, not on the tap, so waiting for before + 1 covers the whole
        // flight and the next target is then called.
        int before = Level12::count;
        d.Tap(FigureNamed(Called()->Name())->Position());
        d.RunUntil([&] { return Level12::count == before + 1; }, 10);
    }
    // Counts the bursts that exist now, so the one at the tap and the one at the landing can add
    // up to 2.
    size_t Sparkles() { return d.All("ParticleSrarsLevel11").size(); }
};

const std::string& PlayingState(SceneObject& o) {
    return o.Get<Animator>()->state;
}

TEST(Level12Test, TheTargetsAreShuffledAndTheFirstIsCalledWhenTheOpeningEnds) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        Level12Play l({.seed = seed});
        l.d.Step();
        EXPECT_EQ(WinBobbles::Victory, 8);
        EXPECT_TRUE(Level12::AllItemStatic.SameListAs(l.Level().AllItem));
        std::vector<std::string> expected = AuthoredTargets;
        Random draws(seed);
        // Range leaves out its upper bound, so the partner index runs from 0 to 6. The swaps must
        // be made in the level's own order to give the same result.
        for (int i = 0; i < 8; ++i) std::swap(expected[i], expected[draws.Range(0, 7)]);
        EXPECT_EQ(Names(l.Level().AllTarget), expected) << "seed " << seed;
        EXPECT_TRUE(Level12::AllTargetStatic.Empty());
        l.d.RunSeconds(Opening - 0.1);
        // Still empty shortly before the opening ends, so the list is handed over at the end and
        // not gradually.
        EXPECT_TRUE(Level12::AllTargetStatic.Empty());
        l.PastOpening();
        EXPECT_NEAR(l.d.world().Time(), Opening, 1.5 / 60);
        EXPECT_TRUE(Level12::AllTargetStatic.SameListAs(l.Level().AllTarget));
        EXPECT_FALSE(l.d.Find("Target")->Get<Animator>()->enabled);
        EXPECT_EQ(PlayingState(*l.Called()), "Scale");
    }
}

TEST(Level12Test, TheCalledFigureClicksSparklesAndFliesOntoItsTargetTakingItsSize) {
    Level12Play l;
    l.PastOpening();
    l.d.RunSeconds(0.3);  // the call animation has changed the target's size
    SceneObject* target = l.Called();
    // The stored size is the reference, because the call animation keeps changing the target's own
    // scale.
    Vec2 size = target->Get<Level12Item>()->_scale;
    // Makes sure the animation has altered the size; otherwise the check that the tap restores it
    // would pass without proof.
    ASSERT_NE(target->LocalScale().x, size.x);
    SceneObject* figure = l.FigureNamed(target->Name());
    l.d.Tap(figure->Position());
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_EQ(l.Sparkles(), 1u);
    EXPECT_EQ(Level12::WaitHint, 1);
    EXPECT_FALSE(figure->Get<Collider>()->enabled);
    EXPECT_EQ(figure->Get<SpriteRenderer>()->sortingOrder, 12);
    EXPECT_FALSE(target->Get<Animator>()->enabled);
    // The stored size has only x and y, so the scale's depth becomes 0, for the target now and for
    // the figure once it lands.
    EXPECT_EQ(target->LocalScale(), (Vec3{size.x, size.y, 0}));
    // A second tap on the flying figure finds its collider off.
    l.d.Tap(figure->Position());
    EXPECT_EQ(l.Clicks(), 1);
    ASSERT_TRUE(l.d.RunUntil([&] { return Level12::count == 1; }, 10));
    EXPECT_TRUE(PositionsEqual(figure->Position(), target->Position()));
    EXPECT_EQ(figure->LocalScale(), (Vec3{size.x, size.y, 0}));
    // The landing hands the call on: the filled target goes to "Empty" while the next one starts
    // "Scale".
    EXPECT_EQ(PlayingState(*target), "Empty");
    EXPECT_EQ(PlayingState(*l.Called()), "Scale");
    l.d.Step();
    EXPECT_FALSE(target->Get<SpriteRenderer>()->visible);
    EXPECT_EQ(l.Sparkles(), 2u) << "a second burst where it landed";
    EXPECT_EQ(WinBobbles::Victory, 7);
}

TEST(Level12Test, TapsInTheOpeningOrOnAnotherFigureDoNothing) {
    Level12Play l;
    l.d.Step();
    // Set to 0 so that any restart of the idle count by the taps below would show as a 1.
    Level12::WaitHint = 0;
    // In the opening even the figure of the first target to be called does nothing.
    SceneObject* first = l.FigureNamed(l.Level().AllTarget[0]->Name());
    l.d.Tap(first->Position());
    l.PastOpening();
    SceneObject* wrong = l.WrongFigure();
    Vec3 at = wrong->Position();
    l.d.Tap(at);
    // Half a second is given for a flight to begin before the figures are checked for having
    // stayed put.
    l.d.RunSeconds(0.5);
    for (SceneObject* figure : {first, wrong}) {
        EXPECT_TRUE(figure->Get<Collider>()->enabled);
        // A figure at rest keeps order 5; one that was sent would be at 12.
        EXPECT_EQ(figure->Get<SpriteRenderer>()->sortingOrder, 5);
    }
    EXPECT_TRUE(PositionsEqual(wrong->Position(), at));
    EXPECT_EQ(l.Clicks(), 0);
    EXPECT_EQ(l.Sparkles(), 0u);
    EXPECT_EQ(Level12::WaitHint, 0) << "a wrong tap does not restart the idle count";
    EXPECT_EQ(Level12::count, 0);
}

TEST(Level12Test, TheEighthLandingPopsEveryFigureInTurnAndWinsTheLevel) {
    Level12Play l;
    l.PastOpening();
    for (int i = 0; i < 8; ++i) l.FillCalled();
    double landed = l.d.world().Time();
    EXPECT_EQ(Level12::count, 8);
    EXPECT_EQ(l.Clicks(), 8);
    // With no target left to call, taps and hints read nothing: no click, the finger stays parked.
    EXPECT_EQ(WinBobbles::Victory, 1);
    // Landed figures have their colliders off. They are switched on by hand so that the tap
    // reaches the handler while the count is 8 and no target can be read.
    for (const ObjectRef& f : l.Level().AllItem) f->Get<Collider>()->enabled = true;
    l.d.Tap(l.Level().AllItem[0]->Position());
    EXPECT_EQ(l.Clicks(), 8);
    std::vector<Vec3> normal;
    for (const ObjectRef& f : l.Level().AllItem) normal.push_back(f->LocalScale());
    // Remembers for each figure whether 1.5 times its normal width was ever seen, since the pops
    // run in turn and each peak is brief.
    std::vector<bool> grew(8, false);
    while (WinBobbles::Victory != 0 && l.d.world().Time() < landed + 3) {
        l.d.Step();
        for (int i = 0; i < 8; ++i)
            grew[i] = grew[i] || std::abs(l.Level().AllItem[i]->LocalScale().x - normal[i].x * 1.5f) < 1e-5f;
        EXPECT_TRUE(PositionsEqual(l.FingerAt(), Park));
    }
    EXPECT_EQ(WinBobbles::Victory, 0);
    // 0.5 s, then a pop every 0.02 s (two frames each at 60 frames a second) for the eight figures.
    EXPECT_NEAR(l.d.world().Time() - landed, 0.5 + 8 * 2 * SceneDriver::Frame, 1.5 / 60);
    // The win does not wait for the last pops to shrink back, so they get another second before
    // the sizes are compared.
    l.d.RunSeconds(1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(grew[i]) << "figure " << i;
        EXPECT_EQ(l.Level().AllItem[i]->LocalScale(), normal[i]) << "figure " << i;
    }
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level12"});
}

TEST(Level12Test, APopOfAFigureThatNeverLandedStillEnds) {
    Level12Play l;
    l.d.Step();
    SceneObject* figure = l.Level().AllItem[0].Get();
    Vec3 normal = figure->LocalScale();
    // Guards the case: a landed figure has depth 0, so a nonzero depth shows that this one has not
    // been through a landing.
    ASSERT_NE(normal.z, 0);
    // Starts the winning pop directly on the figure's own handler, without playing the level.
    RoutineHandle pop = figure->Get<Level12Mouse>()->StartRoutine(figure->Get<Level12Mouse>()->Win(figure));
    // The routine must finish by itself although the figure's depth differs from the 0 it ends
    // with.
    ASSERT_TRUE(l.d.RunUntil([&] { return !pop.Running(); }, 1));
    EXPECT_EQ(figure->LocalScale(), (Vec3{normal.x, normal.y, 0}));
}

TEST(Level12Test, TheHintLeadsTheFingerFromWhereItRestsToTheCalledFigure) {
    Level12Play l;
    FingerRun run = l.RunFinger(12);
    ASSERT_TRUE(run.shown);
    // That is 4 s after the opening ends at 5.5 s, plus the frame in which the finger first moves.
    EXPECT_NEAR(run.shownAt, 9.5 + SceneDriver::Frame, 1.5 / 60);
    Vec3 figure = l.FigureNamed(l.Called()->Name())->Position();
    EXPECT_EQ(l.Level().EndPosition, figure);
    // The first position seen is one step of 0.1 away from rest, so the finger starts there and
    // does not jump.
    EXPECT_NEAR((run.first - Park).Length(), 0.1f, 1e-4f);
    EXPECT_TRUE(PositionsEqual(run.last, figure));
    // A hint once no target is left to call, while the final pops wait, ends at once.
    Level12::count = 8;
    l.ExpectFingerStaysAt(Park, 6 * 60);
}

TEST(Level12Test, FiveVisitsInOneProcessEachStartAfreshWithNothingGrowing) {
    Level12Play l;
    // The object count is taken after the first step of the first visit and compared at the same
    // point of each later one, so anything left over from a visit would raise it.
    size_t objects = 0;
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        if (visit > 0) l.d.world().LoadSceneNow("Level12");
        l.d.Step();
        // Until this visit's opening ends, no list of an earlier visit is read.
        EXPECT_TRUE(Level12::AllTargetStatic.Empty());
        EXPECT_EQ(Level12::AllItemStatic.Count(), 8);
        EXPECT_EQ(Level12::count, 0);
        if (visit == 0) objects = l.d.world().Objects().size();
        EXPECT_EQ(l.d.world().Objects().size(), objects);
        // A tap during the opening must be ignored. On later visits it would read the previous
        // visit's targets if the static list had not been cleared.
        l.d.Tap(l.FigureNamed(l.Level().AllTarget[0]->Name())->Position());
        l.PastOpening();
        EXPECT_EQ(Level12::AllTargetStatic.Count(), 8);
        // The click total carries on across visits, so only the two new clicks are compared.
        int clicks = l.Clicks();
        l.FillCalled();
        l.FillCalled();
        EXPECT_EQ(l.Clicks(), clicks + 2);
        // Two of the eight have landed, which leaves 6, whatever the visit before reached.
        EXPECT_EQ(WinBobbles::Victory, 6);
    }
}

TEST(Level12Test, TappingAnywhereAtRandomNeverBreaksTheLevel) {
    Level12Play l;
    l.d.Step();
    // Both limits must hold throughout the random taps: the count may reach 8 but not pass it, and
    // the counter must not go below 0.
    l.TapEverywhereUntilWon(7, 300, [] {
        ASSERT_GE(WinBobbles::Victory, 0);
        ASSERT_LE(Level12::count, 8);
    });
    EXPECT_EQ(WinBobbles::Victory, 0);
    EXPECT_EQ(l.Clicks(), 8) << "one click per figure sent, however many taps";
    EXPECT_EQ(l.d.world().RoutineFailures(), 0);
}

TEST(Level12Test, BadContentIsRejectedAtLoadNamingTheField) {
    // The first three rows guard the pairing the level depends on: eight targets, each with
    // exactly one figure of its name, and no figure without a target.
    ExpectContentErrors(
        {
            {"Level12SevenTargets", "Level12.AllTarget", "exactly 8 targets"},
            {"Level12TargetWithoutFigure", "Level12.AllTarget[7]", "exactly one figure of its name \"House\""},
            {"Level12FigureOfNoTarget", "Level12.AllItem[8]", "\"Cloud\""},
            {"Level12TargetOffThePlane", "Level12.AllTarget[2]", "at depth 0"},
            {"Level12TargetWithoutEmpty", "Level12.AllTarget[5]", "\"Empty\""},
            {"Level12FigureWithoutHandler", "Level12.AllItem[3]", "Level12Mouse"},
        },
        {.fixture = "level12"});
}

// The autoplay player taps where the finger's run ends; one click per figure sent home.
LH_TEST_SEEDS(Level12Autoplay, WinsWithOneClickPerFigure, AutoplaySeeds()) {
    // The 8 is one click for each figure, so a click on a wrong or repeated tap would make the run
    // fail.
    ExpectAutoplayWinsWithClicks("Level12", GetParam(), 8, 100);
}

}  // namespace
}  // namespace lh::test
