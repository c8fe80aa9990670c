// Level 8: animals walk in one after another, open into a half-transparent base with their pieces
// flown out, and walk off once every piece is on its place; the last one starts the show.

#include <gtest/gtest.h>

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
#include "levels/level08/Level8.h"

namespace lh::test {
namespace {

// Plays the animal puzzle frame by frame and checks the scene at each stage of an animal's turn.
// An animal walks to Centre, turns into a faded base while its pieces fly out to their spawn
// points, counts its pieces down as they land on their places, and at zero walks to Offstage and
// hands over. Elephant, Lion and Bear form that chain, and the Bear's exit starts the show. Tests
// that need a settled animal call WaitUntilOpen first and then drag from the positions the pieces
// report at that moment.
const Vec3 Centre{0, 0, 0};
const Vec3 Offstage{-18, 0, 0};

// The first animal's pieces as the slots, its places as the targets.
const LevelShape Shape = ShapeOf<Level8, Level8>("Level8Puzzle", "Elephant", &Level8::AllPlace, &Level8::AllItem);

// The shape handed to the base names the Elephant alone, so these helpers take an animal's name
// and read the lists of that animal's own Level8 component.
struct Level8Play : LevelDriver {
    Level8Play() : LevelDriver(Shape) {}
    // The lookup has to find inactive objects too, since the Lion is asked for while it is still
    // switched off. The name must exist in the scene, because front() on an empty list is
    // undefined.
    SceneObject& Animal(const std::string& name) { return *d.All(name).front(); }
    Level8& Of(const std::string& name) { return *Animal(name).Get<Level8>(); }
    // Until the animal has opened and its pieces have reached their spawn points.
    void WaitUntilOpen(const std::string& name) {
        Level8& a = Of(name);
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with an animal that is not open.
        ASSERT_TRUE(d.RunUntil(
            [&] {
                for (int i = 0; i < a.AllItem.Count(); ++i)
                    if (!PositionsEqual(a.AllItem[i]->Position(), a.AllSpawn[i]->Position())) return false;
                // Position alone does not prove that the animal has opened, so the first piece
                // must be drawn as well.
                return a.AllItem[0]->Get<SpriteRenderer>()->visible;
            },
            12));
    }
    // Drags the pieces in list order, each from where it is now, so the animal must be open.
    // Nothing is checked here; callers look at CountItem and end afterwards.
    void PlaceAll(const std::string& name) {
        Level8& a = Of(name);
        for (int i = 0; i < a.AllItem.Count(); ++i) d.Drag(a.AllItem[i]->Position(), a.AllPlace[i]->Position());
    }
    // Placing a piece switches its collider off, so an enabled collider marks a piece that can
    // still be picked.
    bool Loose(SceneObject& piece) { return piece.Get<BoxCollider>()->enabled; }
};

TEST(Level8Test, TheFirstAnimalWalksInOpensIntoItsBaseAndItsPiecesFlyOutUnderTheirPlacesNames) {
    Level8Play l;
    SceneObject& elephant = l.Animal("Elephant");
    Level8& a = l.Of("Elephant");
    Vec3 start = elephant.Position();
    l.d.Step();
    EXPECT_EQ(WinBobbles::Victory, 1);
    EXPECT_TRUE(elephant.Get<Animator>()->enabled);
    // One frame of walking covers 0.1 units; the next time check builds on this speed.
    EXPECT_NEAR((start - elephant.Position()).Length(), 0.1f, 1e-4f);
    EXPECT_FALSE(l.Animal("Lion").ActiveSelf());
    ASSERT_TRUE(l.d.RunUntil([&] { return PositionsEqual(elephant.Position(), Centre); }, 5));
    // Distance divided by 0.1 gives frames, and divided by 60 gives seconds: a walk of 18 units
    // would take 180 frames, or 3 seconds. Two frames of slack are allowed.
    EXPECT_NEAR(l.d.world().Time(), (start - Centre).Length() / 0.1f / 60, 2.0 / 60);
    // Half a second after arrival, plus one frame so that the change has surely run, the picture
    // is already the base but still fully opaque. The fade is a separate, later step.
    l.d.RunSeconds(0.5 + 1.0 / 60);
    auto* sprite = elephant.Get<SpriteRenderer>();
    EXPECT_FALSE(elephant.Get<Animator>()->enabled);
    EXPECT_EQ(sprite->sprite, a.BaseSprite);
    EXPECT_EQ(sprite->color.a, 1.0f);
    for (const ObjectRef& piece : a.AllItem) EXPECT_TRUE(piece->Get<SpriteRenderer>()->visible);
    l.d.RunSeconds(0.5);
    // The base ends at an alpha of 120 out of 255, about 0.47.
    EXPECT_NEAR(sprite->color.a, 120.0f / 255, 1e-6f);
    l.WaitUntilOpen("Elephant");
    // The names matter because a piece and its place are paired by them; index i in both lists
    // must end up as one pair.
    for (int i = 0; i < a.AllItem.Count(); ++i) EXPECT_EQ(a.AllItem[i]->Name(), a.AllPlace[i]->Name());
}

// The drop point is a function because the places can only be read once a level has been built for
// the case. The placed flag alone decides every expectation below.
struct DropCase {
    const char* name;
    bool placed;
    std::function<Vec3(Level8&, int)> dropAt;
};

TEST(Level8Test, APieceSnapsOntoItsOwnPlaceAndAnyOtherDropSendsItBackSilently) {
    const DropCase cases[] = {
        {"onto its own place", true, [](Level8& a, int i) { return a.AllPlace[i]->Position(); }},
        {"onto another piece's place", false, [](Level8& a, int i) { return a.AllPlace[(i + 1) % 4]->Position(); }},
        {"onto the open meadow", false,
         [](Level8&, int) {
             return Vec3{0, 4, 0};
         }},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level8Play l;
        l.WaitUntilOpen("Elephant");
        Level8& a = l.Of("Elephant");
        SceneObject& piece = *a.AllItem[2];
        // The animal is open, so this is the piece's spawn point, and a refused drop must bring
        // the piece back to it.
        Vec3 picked = piece.Position();
        l.d.Drag(picked, c.dropAt(a, 2));
        EXPECT_EQ(l.Clicks(), c.placed ? 1 : 0);
        // The animal has four pieces. Piece 2 on place 2 leaves three to go, while piece 2 on
        // place (2 + 1) % 4 = 3 leaves the count at four.
        EXPECT_EQ(a.CountItem, c.placed ? 3 : 4);
        EXPECT_EQ(l.Loose(piece), !c.placed);
        EXPECT_EQ(piece.Get<SpriteRenderer>()->sortingOrder, c.placed ? 1 : 2);
        EXPECT_TRUE(PositionsEqual(piece.Position(), c.placed ? a.AllPlace[2]->Position() : picked));
        // A placed piece cannot be picked again.
        l.d.Drag(piece.Position(), Vec3{0, 4, 0});
        // A placed piece ignores the second drag and is still on its place. A loose one was never
        // on it, and the meadow is no place either, so the comparison must be false.
        EXPECT_EQ(PositionsEqual(piece.Position(), a.AllPlace[2]->Position()), c.placed);
    }
}

// The places of a puzzle overlap; a piece dropped where its own place lies under a neighbour's still
// goes onto its own, to the edge of its place (three quarters of a unit and the drop's reach below the
// centre) and no further.
TEST(Level8Test, APieceDroppedWhereThePlacesOverlapGoesOntoItsOwn) {
    const float Reach = 0.75f + 0.1f;
    for (float down : {0.3f, 0.6f, Reach - 0.02f, Reach + 0.02f}) {
        SCOPED_TRACE(down);
        Level8Play l;
        l.WaitUntilOpen("Elephant");
        Level8& a = l.Of("Elephant");
        int body = -1;
        for (int i = 0; i < a.AllItem.Count(); ++i)
            if (a.AllItem[i]->Name() == "ElephantBody") body = i;
        ASSERT_GE(body, 0);
        SceneObject& piece = *a.AllItem[body];
        l.d.Drag(piece.Position(), a.AllPlace[body]->Position() - Vec3{0, down, 0});
        bool placed = down < Reach;
        EXPECT_EQ(l.Clicks(), placed ? 1 : 0);
        EXPECT_EQ(l.Loose(piece), !placed);
    }
}

TEST(Level8Test, APiecePlacedWhileItStillFliesOutStaysOnItsPlace) {
    Level8Play l;
    Level8& a = l.Of("Elephant");
    SceneObject& piece = *a.AllItem[1];
    ASSERT_TRUE(l.d.RunUntil([&] { return a.AllItem[1]->Name() == a.AllPlace[1]->Name(); }, 8));
    l.d.Step(3);
    ASSERT_FALSE(PositionsEqual(piece.Position(), a.AllSpawn[1]->Position())) << "still flying";
    // A drag long enough not to be a tap: down and away, then onto the place in one step.
    l.d.Press(piece.Position());
    l.d.Step();
    l.d.MoveTo(piece.Position() + Vec3{0, -3, 0});
    l.d.Step();
    l.d.MoveTo(a.AllPlace[1]->Position());
    l.d.Step();
    l.d.Release();
    l.d.Step();
    ASSERT_FALSE(l.Loose(piece));
    l.d.RunSeconds(3);
    EXPECT_TRUE(PositionsEqual(piece.Position(), a.AllPlace[1]->Position()));
}

// The pieces wait at their places, hidden, while the animal walks in and opens: a press there, a tap or
// a drag, finds nothing until the fly-out starts, so the puzzle never opens partly done.
TEST(Level8Test, NoPieceCanBePressedBeforeItsFlyOutStarts) {
    Level8Play l;
    Level8& a = l.Of("Elephant");
    l.d.RunSeconds(1.4);
    ASSERT_FALSE(a.AllItem[0]->Get<SpriteRenderer>()->visible) << "still walking in";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < a.AllItem.Count(); ++i) {
            Vec3 at = a.AllItem[i]->Position();
            l.d.Tap(at);
            l.d.Tap(Vec3{0, -4.5f, 0});
            // A drag that goes away and comes back to where it began.
            l.d.Press(at);
            l.d.Step();
            l.d.MoveTo(at + Vec3{1.5f, 0, 0});
            l.d.Step();
            l.d.MoveTo(at);
            l.d.Step();
            l.d.Release();
            l.d.Step();
        }
        EXPECT_EQ(a.CountItem, a.AllItem.Count());
        EXPECT_EQ(l.Clicks(), 0);
        l.d.RunSeconds(1.5);  // the second round while the animal opens, its pieces showing
    }
    ASSERT_TRUE(a.AllItem[0]->Get<SpriteRenderer>()->visible);
    l.WaitUntilOpen("Elephant");
    for (int i = 0; i < a.AllItem.Count(); ++i) EXPECT_TRUE(l.Loose(*a.AllItem[i]));
    l.PlaceAll("Elephant");
    EXPECT_EQ(a.CountItem, 0);
}

TEST(Level8Test, ACompletedAnimalWalksOffAndHandsOverAndTheLastOneStartsTheShow) {
    Level8Play l;
    std::vector<std::string> chain{"Elephant", "Lion", "Bear"};
    for (size_t n = 0; n < chain.size(); ++n) {
        SCOPED_TRACE(chain[n]);
        SceneObject& animal = l.Animal(chain[n]);
        Level8& a = l.Of(chain[n]);
        l.WaitUntilOpen(chain[n]);
        l.PlaceAll(chain[n]);
        EXPECT_EQ(a.CountItem, 0);
        EXPECT_EQ(a.end, 1);
        // Clicks add up over the whole level: 4 after the Elephant, 8 after the Lion, 12 after the
        // Bear.
        EXPECT_EQ(l.Clicks(), static_cast<int>(4 * (n + 1)));
        // The walk-off starts at the cycle's next look, at most half a second later.
        ASSERT_TRUE(l.d.RunUntil([&] { return !PositionsEqual(animal.Position(), Centre); }, 0.6));
        EXPECT_TRUE(animal.Get<Animator>()->enabled);
        EXPECT_EQ(animal.Get<SpriteRenderer>()->color.a, 1.0f);
        // The pieces must vanish as the whole animal returns, or they would stay behind at Centre
        // while it walks away.
        for (const ObjectRef& piece : a.AllItem) EXPECT_FALSE(piece->Get<SpriteRenderer>()->visible);
        ASSERT_TRUE(l.d.RunUntil([&] { return PositionsEqual(animal.Position(), Offstage); }, 4));
        // The hand-over is looked at one frame after the animal reaches its end point.
        l.d.Step();
        // The finished animal's hint routine must have ended, or it would go on moving the finger
        // during the next animal's turn.
        EXPECT_FALSE(a._startHint.Running());
        EXPECT_EQ(WinBobbles::Victory, 1);
        if (n + 1 < chain.size()) {
            EXPECT_TRUE(l.Animal(chain[n + 1]).ActiveInScene());
            EXPECT_TRUE(l.d.Events("show").empty());
        }
    }
    ASSERT_TRUE(l.d.RunUntil([&] { return !l.d.Events("show").empty(); }, 2));
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level8Puzzle"});
}

TEST(Level8Test, EachAnimalsHintLeadsItsFirstLoosePieceToItsPlaceAndAPressOnItsPieceParksIt) {
    Level8Play l;
    Level8& a = l.Of("Elephant");
    l.WaitUntilOpen("Elephant");
    // With piece 0 placed, piece 1 is the first loose one, so the hint has to skip an entry
    // instead of taking the head of the list.
    l.d.Drag(a.AllItem[0]->Position(), a.AllPlace[0]->Position());
    FingerRun run = l.RunFinger(10);
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(a.StartPosition, a.AllItem[1]->Position());
    EXPECT_EQ(a.EndPosition, a.AllPlace[1]->Position());
    EXPECT_TRUE(PositionsEqual(run.last, a.EndPosition));
    // The next run is cut short by a press on one of this animal's pieces.
    ASSERT_TRUE(l.d.RunUntil([&] { return !l.FingerParked(); }, 10));
    // Piece 3 is not the one being hinted, which shows that the press need not hit the hinted
    // piece.
    l.d.Press(a.AllItem[3]->Position());
    l.d.Step();
    // The press raises the flag in one frame and the finger parks in the next, hence two separate
    // steps.
    EXPECT_EQ(a.WaitHint, 1);
    l.d.Step();
    EXPECT_TRUE(l.FingerParked());
    l.d.Release();
    l.d.Step();
}

TEST(Level8Test, AHintAfterTheLastPieceRepeatsTheLastPathOrParksAtOnce) {
    for (bool hintedBefore : {true, false}) {
        SCOPED_TRACE(hintedBefore ? "after a hint" : "without one");
        Level8Play l;
        Level8& a = l.Of("Elephant");
        l.WaitUntilOpen("Elephant");
        if (hintedBefore) {
            ASSERT_TRUE(l.RunFinger(10).shown);
        }
        // The hint keeps its path in these two fields. With no loose piece it must leave them
        // alone, so a path from an earlier hint is run again, and without one the finger is not
        // shown.
        Vec3 start = a.StartPosition, end = a.EndPosition;
        // Every piece placed without the counter reaching the cycle's look: the hint has nothing loose.
        for (const ObjectRef& piece : a.AllItem) piece->Get<BoxCollider>()->enabled = false;
        FingerRun run = l.RunFinger(6);
        EXPECT_EQ(run.shown, hintedBefore);
        EXPECT_EQ(a.StartPosition, start);
        EXPECT_EQ(a.EndPosition, end);
        if (hintedBefore) {
            EXPECT_TRUE(PositionsEqual(run.last, end));
        }
    }
}

TEST(Level8Test, RandomDragsAllOverTheScreenNeverBreakTheChain) {
    Level8Play l;
    const std::vector<std::string> chain{"Elephant", "Lion", "Bear"};
    // The fixed seed makes the same 400 drags on every run, so a failure can be repeated.
    Random drags(3);
    for (int i = 0; i < 400; ++i) {
        l.d.Drag({drags.Range(-8.5f, 8.5f), drags.Range(-4.8f, 4.8f), 0},
                 {drags.Range(-8.5f, 8.5f), drags.Range(-4.8f, 4.8f), 0}, 2);
        // A piece counted twice would push the counter below zero.
        for (const std::string& name : chain) ASSERT_GE(l.Of(name).CountItem, 0) << name;
        ASSERT_EQ(WinBobbles::Victory, 1);
    }
    // Whatever the child did, putting the loose pieces on their places still finishes every animal.
    while (l.d.Events("show").empty() && l.d.world().Time() < 400) {
        for (const std::string& name : chain) {
            Level8& a = l.Of(name);
            // Only an animal that has been handed its turn can be played; the others are passed
            // over until a later round.
            if (!a.Object().ActiveInScene()) continue;
            for (int i = 0; i < a.AllItem.Count(); ++i)
                if (l.Loose(*a.AllItem[i]) && a.AllItem[i]->Get<SpriteRenderer>()->visible)
                    l.d.Drag(a.AllItem[i]->Position(), a.AllPlace[i]->Position(), 2);
        }
        // Half a second of play between rounds lets walks, openings and hand-overs move on.
        l.d.Step(30);
    }
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level8Puzzle"});
    // Three animals with four pieces each give exactly 12 clicks, however many drops missed
    // before.
    EXPECT_EQ(l.Clicks(), 12);
    EXPECT_EQ(l.d.world().RoutineFailures(), 0);
}

TEST(Level8Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row names a broken scene, the field to be blamed and text the message must hold. The
    // counter falls by one per placed piece, so 3 with only 2 pieces would stop at 1 and the
    // animal would never leave.
    ExpectContentErrors(
        {
            {"Level8CountAboveThePieces", "Level8.CountItem", "the number of pieces in AllItem, 2, not 3"},
            {"Level8PlaceMissing", "Level8.AllItem[1]", "a name \"Place1\" that some entry of AllPlace carries"},
            {"Level8PlaceWithoutPiece", "Level8.AllPlace", "a place for each of the 2 pieces, not 3"},
            {"Level8SpawnMissing", "Level8.AllSpawn", "a spawn point for each of the 2 pieces, not 1"},
            {"Level8PieceNotAChild", "Level8.AllItem[1]", "direct child of its animal"},
            {"Level8NextAnimalActive", "Level8.NextAnimal", "an inactive animal"},
        },
        {.fixture = "level08"});
}

// The autoplay player drags along the finger's run; one click per piece of the three animals. The
// counter stays at 1: the last animal starts the show itself.
LH_TEST_SEEDS(Level8Autoplay, WinsWithOneClickPerPiece, AutoplaySeeds()) {
    // The 12 clicks are four pieces for each of the three animals.
    ExpectAutoplayWinsWithClicks("Level8Puzzle", GetParam(), 12, 150, false);
}

}  // namespace
}  // namespace lh::test
