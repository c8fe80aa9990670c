// Level 2: windows and a flag from shuffled slots onto the places of their names on a boat, which then
// sails away.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Animator.h"
#include "Autoplay.h"
#include "LevelDriver.h"
#include "SceneDriver.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"
#include "levels/level02/Level2Global.h"
#include "levels/level02/Level2Mouse.h"
#include "levels/level02/Level2Spawn.h"

namespace lh::test {
namespace {

// The tests load the boat scene, let the first Step spawn the four shuffled pieces into their
// slots, then drag pieces and compare sizes, pictures, sounds and positions frame by frame. The
// shuffle decides which slot holds which piece, so pieces and places are looked up by name. Good
// drops lower the static WinBobbles::Victory from 4 to 0, and reaching 0 starts both the show and
// the boat's trip. A spawned piece slides in, so a test must wait until it is home before relying
// on its position.
const Vec3 OpenSea{-6.0f, -1.0f, 0};  // on no place

// Used for the scenes with broken content; the playing tests keep the default options and set at
// most a seed.
DriverOptions Fixture() {
    return {.fixture = "level02"};
}

// AllEmpty is the list of targets and SpawnPosition the list of slots, and LevelDriver's drag and
// hint helpers work from these two.
const LevelShape Shape =
    ShapeOf<Level2Global, Level2Spawn>("Level2Boat", "Level2", &Level2Global::AllEmpty, &Level2Spawn::SpawnPosition);

struct Level2 : LevelDriver {
    explicit Level2(DriverOptions o = {}) : LevelDriver(Shape, std::move(o)) {}
    Level2Global& Global() { return *d.Find("Level2")->Get<Level2Global>(); }
    Level2Spawn& Spawner() { return *d.Find("Level2")->Get<Level2Spawn>(); }
    Level2Mouse& Mouse() { return *d.Find("Mouse")->Get<Level2Mouse>(); }
    // Gives -1 when no slot holds the name. The callers pass the result straight on to Slot, so
    // they must ask for a piece that has been spawned.
    int SlotOf(const std::string& name) {
        for (int i = 0; i < Slots(); ++i)
            if (Slot(i)->Name() == name) return i;
        return -1;
    }
    // Gives null for an unknown name, which the callers dereference unchecked, so the name must be
    // one of the boat's places.
    SceneObject* Place(const std::string& name) {
        for (const ObjectRef& place : Global().AllEmpty)
            if (place->Name() == name) return place.Get();
        return nullptr;
    }
    // This overload hides the one in LevelDriver that takes an object, so the base version has to
    // be called by its qualified name.
    void WaitUntilHome(int i) { LevelDriver::WaitUntilHome(*Slot(i)); }
    std::string SpriteName(const SceneObject& o) {
        return d.world().Sprites().Info(o.Get<SpriteRenderer>()->sprite).name;
    }
};

TEST(Level2Test, TheShuffleNeverDrawsTheLastIndexButReachesEveryOther) {
    // The piece that stood last moves only at the last swap, to the index drawn there.
    std::set<int> landedAt;
    // One seed shows a single landing index for the flag, so the indexes are gathered over twenty
    // seeds and judged together.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Level2 l({.seed = seed});
        List<ObjectRef>& pieces = l.Global().AllItem;
        EXPECT_TRUE(Level2Global::AllItemStatic.SameListAs(pieces));
        ASSERT_EQ(pieces.Count(), 4);
        for (int i = 0; i < pieces.Count(); ++i)
            if (pieces[i]->Name() == "Flag") landedAt.insert(i);
    }
    // The exact set checks both halves of the claim: a 3 would mean that the last index was drawn,
    // and a missing 0, 1 or 2 that an index is out of reach.
    EXPECT_EQ(landedAt, (std::set<int>{0, 1, 2}));
}

TEST(Level2Test, EveryPieceIsSpawnedIntoItsSlotInQueueOrderAndTheCounterCountsThem) {
    Level2 l;
    EXPECT_EQ(WinBobbles::Victory, 4);
    // The order is copied first, because spawning empties this same list in the next Step.
    std::vector<std::string> queue;
    for (const ObjectRef& piece : l.Global().AllItem) queue.push_back(piece->Name());
    l.d.Step();
    EXPECT_TRUE(Level2Global::AllItemStatic.Empty());
    ASSERT_EQ(l.Spawner().SpawnPosition.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.Slot(i)->Name(), queue[static_cast<size_t>(i)]);
        EXPECT_EQ(l.Slot(i)->Layer(), 13);
        l.WaitUntilHome(i);
        EXPECT_TRUE(PositionsEqual(l.Slot(i)->Position(), l.Spawner().SpawnPositionVector[i]->Position()));
    }
}

// Every size marker gets a scale of its own, so a piece that reads the wrong marker shows it.
TEST(Level2Test, AHeldPieceTakesItsHeldSizeAtOnceAndAFailedDropReturnsItHomeAtItsSlotSize) {
    Level2 l;
    Level2Spawn& spawner = l.Spawner();
    Level2Mouse& mouse = l.Mouse();
    // Pointers to members let one row name the size markers, while the objects that hold them come
    // from the driver in use.
    struct Case {
        const char* piece;
        ObjectRef Level2Spawn::*slotSize;
        ObjectRef Level2Mouse::*heldSize;
    };
    const Case cases[] = {
        {"Window1", &Level2Spawn::_scaleWindows1, &Level2Mouse::_normalScaleWindows1},
        {"Window2", &Level2Spawn::_scale, &Level2Mouse::_normalScale},
        {"Window3", &Level2Spawn::_scaleWindows3, &Level2Mouse::_normalScaleWindows3},
        {"Flag", &Level2Spawn::_scale, &Level2Mouse::_normalScale},
    };
    // Window1 gets 1.1 in its slot and 0.6 in the hand, Window3 gets 1.3 and 0.8. Window2 and the
    // flag share their markers, so the flag's later row overwrites 1.2 and 0.7 with 1.4 and 0.9
    // for both.
    float s = 1.1f;
    for (const Case& c : cases) {
        (spawner.*c.slotSize)->SetLocalScale({s, s, 1});
        (mouse.*c.heldSize)->SetLocalScale({s - 0.5f, s - 0.5f, 1});
        s += 0.1f;
    }
    // The markers must be resized before this frame, which spawns the pieces at their slot size.
    l.d.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        SceneObject& piece = *l.Slot(l.SlotOf(c.piece));
        // A piece takes the marker's world scale as its own local scale, so the scale of the
        // marker's parents counts too. The value is read back here, after the shared markers have
        // got their final size.
        Vec3 slotSize = (spawner.*c.slotSize)->WorldScale();
        Vec3 heldSize = (mouse.*c.heldSize)->WorldScale();
        EXPECT_EQ(piece.LocalScale(), slotSize);
        // A place that exists but bears another name: windows are tried on the flag's place, and
        // the flag on Window1's.
        const char* otherPlace = std::string(c.piece) == "Flag" ? "Window1" : "Flag";
        for (Vec3 to : {OpenSea, l.Place(otherPlace)->Position()}) {
            l.WaitUntilHome(l.SlotOf(c.piece));
            Vec3 home = piece.Get<MoveItem>()->StartPosition;
            l.d.Press(piece.Position());
            // A frame passes before the pointer moves, so the held size is seen to come from the
            // press and not from the drag.
            l.d.Step();
            EXPECT_EQ(piece.LocalScale(), heldSize);
            l.d.MoveTo(to);
            l.d.Step();
            l.d.Release();
            l.d.Step();
            EXPECT_EQ(piece.LocalScale(), slotSize);
            EXPECT_TRUE(PositionsEqual(piece.Position(), home));
            EXPECT_TRUE(piece.ActiveSelf());
        }
    }
    // Eight failed drops, two for each of the four pieces, have left the counter alone.
    EXPECT_EQ(WinBobbles::Victory, 4);
}

TEST(Level2Test, AWindowOnItsPlaceGivesThePlaceItsPictureClicksAndCounts) {
    Level2 l;
    l.d.Step();
    int victory = 4;
    for (const char* name : {"Window1", "Window2", "Window3"}) {
        SCOPED_TRACE(name);
        SceneObject& piece = *l.Slot(l.SlotOf(name));
        SceneObject& place = *l.Place(name);
        SpriteId picture = piece.Get<SpriteRenderer>()->sprite;
        // Counting the sounds before the drop lets the check below demand exactly one new sound.
        size_t plays = l.d.audio.plays.size();
        l.PutAway(l.SlotOf(name));
        EXPECT_EQ(place.Get<SpriteRenderer>()->sprite, picture);
        EXPECT_FALSE(piece.ActiveSelf());
        // Lowered before the comparison, so the three windows expect 3, 2 and 1.
        EXPECT_EQ(WinBobbles::Victory, --victory);
        ASSERT_EQ(l.d.audio.plays.size(), plays + 1);
        EXPECT_EQ(l.d.world().Sounds().Name(l.d.audio.plays.back().clip), "click");
        EXPECT_FLOAT_EQ(l.d.audio.plays.back().volume, SoundClickItem::ClickVolume);
    }
    // Three good drops elsewhere must not start the flag's place waving.
    EXPECT_FALSE(l.Place("Flag")->Get<Animator>()->enabled);
}

TEST(Level2Test, TheFlagOnItsPlaceStartsThePlaceWavingAndNeverTakesThePiecesPicture) {
    Level2 l;
    l.d.Step();
    SceneObject& flag = *l.Slot(l.SlotOf("Flag"));
    SceneObject& place = *l.Place("Flag");
    Animator& wave = *place.Get<Animator>();
    // A second without input shows that the place does not begin to wave by itself.
    l.d.RunSeconds(1);
    EXPECT_FALSE(wave.enabled);
    EXPECT_EQ(l.SpriteName(place), "place_flag");
    l.PutAway(l.SlotOf("Flag"));
    EXPECT_TRUE(wave.enabled);
    EXPECT_FALSE(flag.ActiveSelf());
    EXPECT_EQ(WinBobbles::Victory, 3);
    EXPECT_EQ(l.d.world().Sounds().Name(l.d.audio.plays.back().clip), "click");
    // The animation changes the picture over time, so the names are collected for a second. The
    // piece's own picture must not turn up in any of those frames.
    std::set<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        shown.insert(l.SpriteName(place));
        l.d.Step();
    }
    EXPECT_EQ(shown.count(l.SpriteName(flag)), 0u);
    for (const char* frame : {"flag_wave1", "flag_wave2", "flag_wave3"}) EXPECT_EQ(shown.count(frame), 1u) << frame;
}

TEST(Level2Test, AfterTheLastPieceTheBoatStepsATenthTowardItsTargetAndStaysThereWhileTheShowRuns) {
    Level2 l;
    l.d.Step();
    SceneObject& boat = *l.d.Find("Boat");
    const Vec3 start = boat.Position();
    for (int i = 0; i < 3; ++i) l.PutAway(i);
    // With one piece left the counter is 1, and the boat must not stir.
    l.d.RunSeconds(1);
    EXPECT_EQ(boat.Position(), start);
    l.PutAway(3);
    EXPECT_EQ(WinBobbles::Victory, 0);
    const Vec3 target{-15.0f, 1.1f, 2.89f};
    Vec3 last = boat.Position();
    std::vector<int> moveFrames;
    // A negative time means not arrived yet and keeps the loop going, for twelve seconds at most.
    double arrived = -1;
    for (int frame = 0; frame < 60 * 12 && arrived < 0; ++frame) {
        l.d.Step();
        Vec3 now = boat.Position();
        float moved = (now - last).Length();
        if (moved > 0) {
            moveFrames.push_back(frame);
            // The distance to the target shrinks by the full length of a step only if the step
            // points straight at it; a sideways step would gain less than it moved.
            EXPECT_NEAR((target - last).Length() - (target - now).Length(), moved, 1e-3f) << "off the line";
            // The step that arrives may be shorter than a tenth, so its length is left out of the
            // check.
            if (!PositionsEqual(now, target)) {
                EXPECT_NEAR(moved, 0.1f, 1e-4f);
            }
        }
        if (PositionsEqual(now, target)) arrived = l.d.world().Time();
        last = now;
    }
    ASSERT_GT(arrived, 0) << "the boat never reached its target";
    // At 60 frames a second a wait of 0.02 s spans two frames.
    for (size_t i = 1; i < moveFrames.size(); ++i) EXPECT_EQ(moveFrames[i] - moveFrames[i - 1], 2);
    std::vector<double> shows;
    for (const TraceLine& line : l.d.trace)
        if (line.event == "show") shows.push_back(line.time);
    ASSERT_EQ(shows.size(), 1u);
    // The show does not wait for the boat; it begins while the boat is still under way.
    EXPECT_LT(shows[0], arrived);
    EXPECT_FALSE(l.d.All("Bubble").empty());
    // Another second shows that the boat neither drifts on nor turns back after arriving.
    l.d.RunSeconds(1);
    EXPECT_EQ(boat.Position(), target);
}

// The finger is placed on the piece at depth -1 and makes its first step before the frame is drawn; it
// travels to one unit in front of the place and is parked from there.
TEST(Level2Test, TheHintStartsAtTheFirstPieceStillInASlotAndEndsOneUnitInFrontOfItsPlace) {
    struct Case {
        std::vector<int> placedFirst;
        int shown;
    };
    // The queue is empty after the spawn, so a slot that was played stays without an active piece.
    // Emptying slot 0 moves the hint to slot 1, but emptying slot 1 leaves it at slot 0.
    const Case cases[] = {{{}, 0}, {{0}, 1}, {{1}, 0}, {{0, 1, 2}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.shown));
        Level2 l;
        l.d.Step();
        for (int i : c.placedFirst) l.PutAway(i);
        FingerRun run = l.RunFinger(12);
        ASSERT_TRUE(run.shown);
        SceneObject& piece = *l.Slot(c.shown);
        Vec3 place = l.Place(piece.Name())->Position();
        Vec3 end{place.x, place.y, place.z - 1};
        Vec3 start{piece.Position().x, piece.Position().y, -1};
        EXPECT_TRUE(PositionsEqual(run.first, StepToward(start, end, 0.1f)));
        EXPECT_TRUE(PositionsEqual(run.last, end));
    }
}

TEST(Level2Test, ContentWhoseSlotsDoNotMatchThePiecesOrWhoseFlagCannotWaveIsRejectedNamingTheField) {
    struct Case {
        const char* scene;
        const char* field;
    };
    // Too few and too many slot markers are both refused under the same field, so the number has
    // to match the pieces exactly.
    for (const Case& c : {Case{"Level2FewerSlots", "Level2Spawn.SpawnPositionVector"},
                          Case{"Level2MoreSlots", "Level2Spawn.SpawnPositionVector"},
                          Case{"Level2FlagStill", "Level2Global.AllEmpty[3]"}}) {
        SCOPED_TRACE(c.scene);
        ExpectContentError(c.scene, Fixture(), {c.field});
    }
}

// The autoplay player follows only the hint finger; it must win the level whatever the shuffle.
LH_TEST_SEEDS(Level2Autoplay, WinsAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWins("Level2Boat", GetParam(), 90);
}

}  // namespace
}  // namespace lh::test
