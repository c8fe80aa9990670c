// Level 11: 32 chests come up from the centre, 8 of them hiding a fish; found fish fly to their places,
// and after the eighth landing the empty chests go and the fish dance.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "levels/level11/DisableAnimation.h"
#include "levels/level11/Level11.h"
#include "levels/level11/Level11Mouse.h"

namespace lh::test {
namespace {

// Where the finger rests in this level; it also serves as the start point for the hint's
// nearest-fish choice.
const Vec3 Park{0, -6, 0};
// One second of waiting, then one frame per chest: 1 + 32/60, about 1.53 s after the visit began.
constexpr double ChestsUp = 1.0 + 32 * SceneDriver::Frame;
// Seconds a chest stays shut after coming up. The last chest therefore opens about 6.53 s into a
// visit, and WaitUntilOpen adds 0.1 s of slack.
constexpr double Closed = 5.0;

// Leaves out depth, so that objects on different layers compare by their place on the screen.
float FlatDistance(Vec3 a, Vec3 b) {
    return (Vec3{a.x, a.y, 0} - Vec3{b.x, b.y, 0}).Length();
}

// A tap level seen as slots and targets: the objects to tap, and where they fly.
const LevelShape Shape = ShapeOf<Level11, Level11>("Level11", "Level11", &Level11::AllTarget, &Level11::AllFishChest);

struct Level11Play : LevelDriver {
    explicit Level11Play(DriverOptions o = {}) : LevelDriver(Shape, std::move(o)) {}
    // Looked up again on every call, because a revisit replaces the scene's objects and a kept
    // reference would go stale.
    Level11& Level() { return *d.Find("Level11")->Get<Level11>(); }
    // Counts active objects only. A found fish is renamed, so it also drops out of the "FishChest"
    // result.
    std::vector<SceneObject*> Chests(const std::string& name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : d.All(name))
            if (o->ActiveInScene()) out.push_back(o);
        return out;
    }
    // Every chest is up and may be tapped.
    void WaitUntilOpen() { d.RunSeconds(start + ChestsUp + Closed + 0.1 - d.world().Time()); }
    // Reloads within the same world, whose clock runs on, so the start time has to be taken again
    // for WaitUntilOpen to be right.
    void Revisit() {
        d.world().LoadSceneNow("Level11");
        start = d.world().Time();
    }
    // The counter starts at 8 and drops by one per landing, so 7 means one fish is home. A timeout
    // is not reported here; the caller's next check has to catch it.
    void WaitForLandings(int victory) {
        d.RunUntil([&] { return WinBobbles::Victory == victory; }, 10);
    }
    double start = 0;  // when the current visit began
};

// Replays the shuffle with a generator of the same seed and compares the whole order. This holds
// only while the level draws nothing else from its generator before the shuffle.
TEST(Level11Test, ThirtyTwoChestsComeUpOnePerFrameNearestToTheCentreFirst) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        Level11Play l({.seed = seed});
        l.d.Step();
        Level11& level = l.Level();
        EXPECT_EQ(WinBobbles::Victory, 8);
        // The static member has to share the level's list, not merely hold equal entries.
        EXPECT_TRUE(Level11::AllTargetStatic.SameListAs(level.AllTarget));
        // 8 fish then 24 empty, shuffled by a pass that never draws the last index.
        std::vector<std::string> expected(8, "FishChest");
        // resize keeps the eight fish and appends empty chests until there are 32.
        expected.resize(32, "EmptyChest");
        Random draws(seed);
        // Range leaves out its upper bound, so the partner index runs from 0 to 30.
        for (int i = 0; i < 32; ++i) std::swap(expected[i], expected[draws.Range(0, 31)]);
        std::vector<std::string> names;
        for (const ObjectRef& t : level.AllItem) names.push_back(t->Name());
        EXPECT_EQ(names, expected) << "seed " << seed;
        Vec3 centre = level.TargetDistans->Position();
        // Neighbours may be equally far from the centre, hence <= and not <.
        for (int i = 1; i < level.AllSpawn.Count(); ++i)
            EXPECT_LE(FlatDistance(level.AllSpawn[i - 1]->Position(), centre),
                      FlatDistance(level.AllSpawn[i]->Position(), centre));
        // The first step above already used one frame, so this ends at 1.0 s, just before the
        // first chest.
        l.d.RunSeconds(1.0 - SceneDriver::Frame);
        EXPECT_TRUE(l.Chests("FishChest").empty() && l.Chests("EmptyChest").empty());
        for (int i = 0; i < 32; ++i) {
            l.d.Step();
            ASSERT_EQ(static_cast<int>(l.Chests("FishChest").size() + l.Chests("EmptyChest").size()), i + 1);
        }
        EXPECT_EQ(level.AllFishChest.Count(), 8);
        EXPECT_EQ(Level11::Delete.Count(), 24);
        for (int i = 0; i < 8; ++i) {
            SceneObject* chest = level.AllFishChest[i].Get();
            // By now the chests have the marker's size, yet their colliders are still off: a chest
            // that looks ready does not take taps.
            EXPECT_EQ(chest->LocalScale(), level._scale->WorldScale());
            EXPECT_FALSE(chest->Get<Collider>()->enabled);
        }
    }
}

TEST(Level11Test, AChestTakesTapsOnlyFiveSecondsAfterItCameUp) {
    Level11Play l;
    // The shuffle decides when the first fish chest appears, so its own arrival is awaited and the
    // five seconds are counted from there.
    ASSERT_TRUE(l.d.RunUntil([&] { return !l.Level().AllFishChest.Empty(); }, 2));
    SceneObject* fish = l.Level().AllFishChest[0].Get();
    // The first tap comes at about 4.9 s and must do nothing; 0.3 s later the chest is past its
    // five seconds and the same tap counts.
    l.d.RunSeconds(Closed - 0.1);
    l.d.Tap(fish->Position());
    EXPECT_EQ(fish->Name(), "FishChest");
    EXPECT_EQ(l.Clicks(), 0);
    EXPECT_EQ(Level11::WaitHint, 0);
    l.d.RunSeconds(0.3);
    EXPECT_TRUE(fish->Get<Collider>()->enabled);
    l.d.Tap(fish->Position());
    EXPECT_EQ(l.Clicks(), 1);
}

TEST(Level11Test, AFoundFishClicksSparklesAndFliesToTheNextPlaceWhileAnEmptyChestVanishesInBubbles) {
    Level11Play l;
    l.WaitUntilOpen();
    // Held as an ObjectRef because the tap destroys the chest: the reference then tests false,
    // where a plain pointer would dangle.
    ObjectRef empty = l.Chests("EmptyChest").front();
    l.d.Tap(empty->Position());
    EXPECT_FALSE(empty) << "destroyed";
    EXPECT_EQ(l.d.All("BubblesLevel1").size(), 1u);
    EXPECT_EQ(Level11::WaitHint, 1);
    EXPECT_EQ(l.Clicks(), 0);
    // Put back to 0 so that the 1 found after the next tap can only come from the fish.
    Level11::WaitHint = 0;

    // The fourth fish is tapped first on purpose: it must still go to the first place, since
    // places are filled in tap order and not by list index.
    SceneObject* fish = l.Level().AllFishChest[3].Get();
    l.d.Tap(fish->Position());
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_EQ(l.d.All("ParticleSrarsLevel11").size(), 1u);
    // The new name marks the fish as found, which takes it out of the hint's choice.
    EXPECT_EQ(fish->Name(), "guessed");
    EXPECT_EQ(fish->Get<SpriteRenderer>()->sprite, fish->Get<Level11Mouse>()->_fish);
    EXPECT_EQ(fish->Get<SpriteRenderer>()->sortingOrder, 3);
    EXPECT_FALSE(fish->Get<Collider>()->enabled);
    EXPECT_EQ(Level11::WaitHint, 1);
    EXPECT_EQ(Level11::count, 1);
    ASSERT_EQ(Level11::AllFishChestStatic.Count(), 1);
    EXPECT_EQ(Level11::AllFishChestStatic[0].Get(), fish);
    SceneObject* place = l.Level().AllTarget[0].Get();
    l.WaitForLandings(7);
    EXPECT_TRUE(PositionsEqual(fish->Position(), place->Position()));
    // Landing clears the sprite of the place that was filled; the next place keeps its own.
    EXPECT_FALSE(place->Get<SpriteRenderer>()->sprite);
    EXPECT_TRUE(l.Level().AllTarget[1]->Get<SpriteRenderer>()->sprite);
}

TEST(Level11Test, FishInFlightTogetherTakeThePlacesInTapOrder) {
    Level11Play l;
    l.WaitUntilOpen();
    // The fish tapped first starts farther from the first place than the second one does.
    std::vector<SceneObject*> fish;
    for (const ObjectRef& f : l.Level().AllFishChest) fish.push_back(f.Get());
    Vec3 first = l.Level().AllTarget[0]->Position();
    // Sorted farthest first, so fish[0] has the longest way to the first place and fish[7] the
    // shortest. If places were given out on landing, the two could end up swapped.
    std::sort(fish.begin(), fish.end(), [&](SceneObject* a, SceneObject* b) {
        return (a->Position() - first).Length() > (b->Position() - first).Length();
    });
    l.d.Tap(fish[0]->Position());
    l.d.Tap(fish[7]->Position());
    // Down from 8 to 6 means that both have landed.
    l.WaitForLandings(6);
    EXPECT_TRUE(PositionsEqual(fish[0]->Position(), first));
    EXPECT_TRUE(PositionsEqual(fish[7]->Position(), l.Level().AllTarget[1]->Position()));
    EXPECT_EQ(l.Clicks(), 2);
}

TEST(Level11Test, TheEighthLandingSweepsTheEmptyChestsThenTheFishDanceAndTheLevelIsWon) {
    Level11Play l;
    l.WaitUntilOpen();
    // One empty chest goes early, so the sweep has to cope with a chest that is already gone.
    l.d.Tap(l.Chests("EmptyChest").front()->Position());
    for (int i = 0; i < 7; ++i) {
        l.d.Tap(l.Level().AllFishChest[i]->Position());
        // Each fish is awaited before the next tap: the counter goes 7, 6, and so on down to 1.
        l.WaitForLandings(7 - i);
    }
    SceneObject* last = l.Level().AllFishChest[7].Get();
    l.d.Tap(last->Position());
    // The eighth landing has to be seen by position, because the counter stays at 1 until the
    // sweep is over.
    ASSERT_TRUE(l.d.RunUntil([&] { return PositionsEqual(last->Position(), l.Level().AllTarget[7]->Position()); }, 3));
    EXPECT_EQ(l.Clicks(), 8);
    // One empty chest was tapped away; the sweep takes the other 23, one every 0.02 s (two frames).
    ASSERT_EQ(WinBobbles::Victory, 1);
    size_t left = l.Chests("EmptyChest").size();
    ASSERT_TRUE(l.d.RunUntil([&] { return l.Chests("EmptyChest").size() < 23; }, 1));
    while (!l.Chests("EmptyChest").empty()) {
        EXPECT_LE(l.Chests("EmptyChest").size(), left);
        left = l.Chests("EmptyChest").size();
        l.d.Step();
        // The win must not come while an empty chest is still on the screen.
        EXPECT_EQ(WinBobbles::Victory, 1);
    }
    ASSERT_TRUE(l.d.RunUntil([] { return WinBobbles::Victory == 0; }, 2));
    // At the moment the counter reaches 0, the found fish are already in their dance state.
    for (const ObjectRef& f : Level11::AllFishChestStatic) EXPECT_EQ(f->Get<Animator>()->state, "Scale");
    l.d.Step();
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level11"});
}

TEST(Level11Test, TheHintGoesFromWhereTheFingerRestsToTheNearestUnfoundFish) {
    Level11Play l;
    FingerRun run = l.RunFinger(10);
    ASSERT_TRUE(run.shown);
    EXPECT_NEAR(run.shownAt, 8.0 + SceneDriver::Frame, 1.5 / 60);
    float nearest = 1e9f;
    // No fish has been found yet, so every fish chest is a candidate. Only distances are compared,
    // so two equally near fish would both be accepted.
    for (const ObjectRef& f : l.Level().AllFishChest) nearest = std::min(nearest, (f->Position() - Park).Length());
    EXPECT_NEAR((l.Level().EndPosition - Park).Length(), nearest, 1e-5f);
    EXPECT_TRUE(PositionsEqual(run.last, l.Level().EndPosition));
}

TEST(Level11Test, WithNoUnfoundFishLeftTheHintEndsAtOnce) {
    Level11Play l;
    l.d.RunSeconds(ChestsUp);
    // As while the last fish fly: every fish chest found, the counter not yet down.
    for (const ObjectRef& f : l.Level().AllFishChest) f->SetName("guessed");
    // Ten seconds of frames reach past the 8 s at which a hint would normally appear.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        l.d.Step();
        ASSERT_TRUE(PositionsEqual(l.FingerAt(), Park)) << "frame " << frame;
    }
    // The hint routine must end in the ordinary way, not by failing on an empty choice.
    EXPECT_EQ(l.d.world().RoutineFailures(), 0);
}

// Static members outlive a scene, so the level must reset them itself. Leftovers would show as 48
// entries in Delete on the second visit, or as a first fish flying to the second place.
TEST(Level11Test, FiveVisitsInOneProcessEachStartAfreshWithNothingGrowing) {
    Level11Play l;
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        if (visit > 0) l.Revisit();
        l.d.Step();
        EXPECT_EQ(Level11::count, 0);
        EXPECT_TRUE(Level11::AllFishChestStatic.Empty());
        EXPECT_TRUE(Level11::Delete.Empty());
        l.WaitUntilOpen();
        EXPECT_EQ(Level11::Delete.Count(), 24);
        EXPECT_EQ(l.Level().AllItem.Count(), 32);
        l.d.Tap(l.Level().AllFishChest[0]->Position());
        l.WaitForLandings(7);
        // Each visit fills the places from the first again.
        EXPECT_TRUE(PositionsEqual(l.Level().AllFishChest[0]->Position(), l.Level().AllTarget[0]->Position()));
        // Each visit leaves through level select, as a player would, before the level is loaded
        // again.
        l.d.world().LoadSceneNow("SellectScene");
        l.d.Step();
    }
}

struct StillCase {
    const char* name;
    bool animator;
    bool levelStarted;
};

TEST(Level11Test, DisableAnimationStillsItsObjectAndDoesNothingWhenThereIsNothingToActOn) {
    const StillCase cases[] = {
        {"an animator and the level's scale marker", true, true},
        {"an animator, before any level set the marker", true, false},
        {"no animator, the marker set", false, true},
        {"neither", false, false},
    };
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level11Play l;
        l.d.Step();
        // The driver has already started the level, which set the marker, so the state before any
        // level is made by hand.
        if (!c.levelStarted) Level11::_scaleStatic = nullptr;
        SceneObject* o = l.d.world().CreateObject("Still");
        // Kept inactive until its scale and components are in place, so that DisableAnimation
        // meets the finished object when it is switched on.
        o->SetActive(false);
        o->SetLocalScale({3, 3, 1});
        Animator* animator = c.animator ? o->Add<Animator>() : nullptr;
        o->Add<DisableAnimation>();
        o->SetActive(true);
        if (animator) {
            EXPECT_FALSE(animator->enabled);
        }
        // Without the marker the scale must stay at the 3, 3, 1 set above.
        EXPECT_EQ(o->LocalScale(), c.levelStarted ? l.Level()._scale->WorldScale() : Vec3(3, 3, 1));
    }
}

TEST(Level11Test, TappingAnywhereAtRandomNeverBreaksTheLevel) {
    Level11Play l;
    l.d.Step();
    // The limits are checked while the random taps go on, not just at the end. An ASSERT inside
    // the lambda leaves only the lambda, so play continues after a failure.
    l.TapEverywhereUntilWon(11, 300, [] {
        ASSERT_GE(WinBobbles::Victory, 0);
        ASSERT_LE(Level11::count, 8);
    });
    EXPECT_EQ(WinBobbles::Victory, 0);
    EXPECT_EQ(l.Clicks(), 8) << "one click per fish found, however many taps";
    EXPECT_EQ(l.d.world().RoutineFailures(), 0);
}

TEST(Level11Test, BadContentIsRejectedAtLoadNamingTheField) {
    // The second row expects 33 because a chest authored in the scene needs a spawn point in
    // addition to the 32 created ones.
    ExpectContentErrors(
        {
            {"Level11FewSpawns", "Level11.AllSpawn", "each of the 32 chests, not 31"},
            {"Level11AuthoredChestWithoutSpawn", "Level11.AllSpawn", "each of the 33 chests"},
            {"Level11SevenPlaces", "Level11.AllTarget", "at least 8 fish places"},
            {"Level11ChestMisnamed", "Level11.FishChest", "named \"FishChest\""},
            {"Level11ChestOpenAtOnce", "Level11.EmptyChest", "switched off"},
        },
        {.fixture = "level11"});
}

// The autoplay player taps where the finger's run ends; one click per fish found.
LH_TEST_SEEDS(Level11Autoplay, WinsWithOneClickPerFish, AutoplaySeeds()) {
    ExpectAutoplayWinsWithClicks("Level11", GetParam(), 8, 100);
}

}  // namespace
}  // namespace lh::test
