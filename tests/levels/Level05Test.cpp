// Level 5: oysters open and offer coloured figures from a shuffled queue; each goes onto a blank of
// its tag on the chest, and when all are in, the chest opens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Animator.h"
#include "Autoplay.h"
#include "LevelDriver.h"
#include "Random.h"
#include "SceneDriver.h"
#include "TouchTargets.h"
#include "SpriteRenderer.h"
#include "framework/ActiveTree.h"
#include "framework/WinBobbles.h"
#include "levels/level05/Level5Global.h"
#include "levels/level05/Level5Mouse.h"
#include "levels/level05/Level5SpawnOyster.h"

namespace lh::test {
namespace {

// Options for the tests that load a named scene of the level05 fixture. The tests that play the
// ordinary level don't pass them.
DriverOptions Fixture() {
    return {.fixture = "level05"};
}

// The figures on offer stand in ReadyFigures, the blanks in ReadyEmptyFigures.
const LevelShape Shape{"Level5Chest", DefinitionIs(Level5Global::Definition),
                       [](World&) -> List<ObjectRef>& { return Level5Global::ReadyFigures; },
                       [](World&) -> List<ObjectRef>& { return Level5Global::ReadyEmptyFigures; }};

// Also the number of figures on offer at once. With 11 figures in the queue, 11 - 4 = 7 still wait
// after the first opening.
const int Oysters = 4;

// Adds to the shared driver the lookups these tests need. The figure lists and the victory counter
// are static, so tests read them through their classes, but only after a Level5 has been built and
// stepped far enough to fill them.
struct Level5 : LevelDriver {
    explicit Level5(DriverOptions o = {}, const std::string& scene = "") : LevelDriver(Shape, std::move(o), scene) {}
    // Looks the object up by name on each call and dereferences the result unchecked, so the
    // loaded scene must hold a "Level5" object with this component.
    Level5Global& Global() { return *d.Find("Level5")->Get<Level5Global>(); }
    SceneObject* Oyster(int i) { return d.Find("Oyster" + std::to_string(i)); }
    // Turns the sprite handle into its picture name, so that expectations can be written as names.
    // The object must carry a SpriteRenderer.
    std::string Picture(SceneObject* o) { return d.world().Sprites().Info(o->Get<SpriteRenderer>()->sprite).name; }
    // The first figure on offer, or null.
    SceneObject* Offered() { return FirstActive(Level5Global::ReadyFigures); }
    // Picks the target by the figure's tag at the moment of the call. An unfilled blank of that
    // tag must exist, because the result is dereferenced straight away.
    void Place(SceneObject* figure) { d.Drag(figure->Position(), TargetOf(*figure)->Position()); }
};

// Predicts the level's order by replaying its shuffles with a second generator of the same seed,
// then follows the oysters through closed, half and open at 0.4 s a step.
TEST(Level5Test, TheBlanksAreLaidOutInShuffledOrderAndTheOystersOpenInTwoSteps) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Level5 l({.seed = seed});
        // The names are copied before the first step, while both lists still stand in their
        // authored order. Copied after it, they would already be shuffled and the replay would
        // shuffle them twice.
        std::vector<std::string> figures, blanks;
        for (const ObjectRef& f : l.Global().ColarFigures) figures.push_back(f->Name());
        for (const ObjectRef& b : l.Global().EmptyFigures) blanks.push_back(b->Name());
        // One generator serves both loops, so the order of draws matters: eleven for the figures,
        // then eleven for the blanks. Swapping the loops, or adding a draw between them, would
        // give another prediction for the same seed.
        Random draws(seed);
        for (int i = 0; i < 11; ++i) std::swap(figures[i], figures[draws.Range(0, 11)]);
        for (int i = 0; i < 11; ++i) std::swap(blanks[i], blanks[draws.Range(0, 11)]);
        l.d.Step();
        EXPECT_EQ(WinBobbles::Victory, 11);
        ASSERT_EQ(Level5Global::ReadyEmptyFigures.Count(), 11);
        for (int i = 0; i < 11; ++i) {
            SceneObject* blank = Level5Global::ReadyEmptyFigures[i].Get();
            EXPECT_EQ(blank->Name(), blanks[i]);
            // The blanks must hang under "Delete", because the closing sequence hides what it
            // finds in that object's tree.
            EXPECT_EQ(blank->Parent(), l.d.Find("Delete"));
            EXPECT_TRUE(PositionsEqual(blank->Position(), l.Global().EmptyFiguresPlaces[i]->Position()));
        }
        EXPECT_TRUE(Level5Global::NewColarFigures.SameListAs(l.Global().ColarFigures));
        for (int i = 0; i < Oysters; ++i) EXPECT_EQ(l.Picture(l.Oyster(i)), "l5_oyster_closed");
        l.d.RunSeconds(0.4);
        for (int i = 0; i < Oysters; ++i) EXPECT_EQ(l.Picture(l.Oyster(i)), "l5_oyster_half");
        // A half-open oyster offers nothing yet. The figure comes with the second step, 0.8 s
        // after the start.
        EXPECT_TRUE(Level5Global::ReadyFigures.Empty());
        l.d.RunSeconds(0.4);
        ASSERT_EQ(Level5Global::ReadyFigures.Count(), Oysters);
        EXPECT_EQ(Level5Global::NewColarFigures.Count(), 11 - Oysters);
        for (int i = 0; i < Oysters; ++i) {
            SceneObject* figure = Level5Global::ReadyFigures[i].Get();
            // The oysters take from the front of the queue in turn, so the first four shuffled
            // names appear in the same order among the figures on offer.
            EXPECT_EQ(figure->Name(), figures[i]);
            SceneObject* oyster = figure->Parent();
            EXPECT_EQ(l.Picture(oyster), "l5_oyster_open");
            EXPECT_EQ(oyster->Get<Level5SpawnOyster>()->ReadyFigure.Get(), figure);
            // The figure takes the oyster's x and y, but its depth is fixed at -0.25 whatever the
            // oyster's own depth is.
            EXPECT_TRUE(PositionsEqual(figure->Position(), {oyster->Position().x, oyster->Position().y, -0.25f}));
        }
    }
}

// Each correct drop clicks, fills the blank with the figure's picture and takes the blank out of play;
// the oyster closes and reopens with the next figure while the queue lasts, and stays closed after.
TEST(Level5Test, EveryFigureFillsABlankOfItsTagAndTheChestOpensAtTheEnd) {
    Level5 l;
    l.d.RunSeconds(1);
    for (int drop = 0; drop < 11; ++drop) {
        SCOPED_TRACE("drop " + std::to_string(drop));
        // The wait lets the next figure appear. The two-second limit makes a stalled oyster fail
        // the test instead of hanging it.
        ASSERT_TRUE(l.d.RunUntil([&] { return l.Offered() != nullptr; }, 2));
        SceneObject* figure = l.Offered();
        SceneObject* oyster = figure->Parent();
        // The blank and the figure's picture are read before the drop. The drop retags the blank,
        // so a later lookup by tag would give another blank or none.
        SceneObject* blank = l.TargetOf(*figure);
        std::string picture = l.Picture(figure);
        // Read before the drop, because the reopening oyster takes from the queue. Seven figures
        // wait at first, so drops 0 to 6 refill and drops 7 to 10 leave the oyster closed.
        bool refills = !Level5Global::NewColarFigures.Empty();
        int clicks = l.Clicks();
        l.Place(figure);
        EXPECT_EQ(l.Clicks(), clicks + 1);
        EXPECT_FALSE(figure->ActiveSelf());
        EXPECT_EQ(l.Picture(blank), picture);
        EXPECT_EQ(blank->Tag(), "Untagged");
        // The first drop leaves 10 - 0 = 10 to go, and the last leaves 10 - 10 = 0, which starts
        // the closing sequence.
        EXPECT_EQ(WinBobbles::Victory, 10 - drop) << "the counter falls at the drop";
        EXPECT_EQ(l.Picture(oyster), "l5_oyster_half");
        l.d.RunSeconds(0.4);
        EXPECT_EQ(l.Picture(oyster), "l5_oyster_closed");
        // From closed, a refilling oyster needs two more steps of 0.4 s, through half to open.
        l.d.RunSeconds(0.8);
        EXPECT_EQ(l.Picture(oyster), refills ? "l5_oyster_open" : "l5_oyster_closed");
        // With an empty queue the oyster keeps its reference to the figure just placed, so the
        // reference changes exactly when there was a refill.
        EXPECT_EQ(oyster->Get<Level5SpawnOyster>()->ReadyFigure.Get() != figure, refills);
    }
    EXPECT_EQ(l.Clicks(), 11);
    EXPECT_EQ(l.d.Events("show"), std::vector<std::string>{"Level5Chest"});
}

TEST(Level5Test, TheClosingSequenceHidesTheFiguresInTurnThenOpensTheChest) {
    // An object under "Delete" that draws nothing is passed over, and the chest still opens.
    for (const char* scene : {"Level5Chest", "Level5SpritelessUnderDelete"}) {
        SCOPED_TRACE(scene);
        Level5 l(Fixture(), scene);
        l.d.RunSeconds(1);
        // The tree is captured while the blanks are still in play, so the indices stay fixed
        // during the ending. The loops below start at 1 and leave out the first entry.
        std::vector<ObjectRef> tree = ActiveTree(*l.d.Find("Delete")).Items();
        // Setting the counter to zero starts the ending directly, without playing eleven drops
        // first.
        WinBobbles::Victory = 0;
        // A time of -1 means not yet seen hidden. Objects without a picture keep it, which is how
        // the later checks tell them apart.
        std::vector<double> hidden(tree.size(), -1);
        SceneObject* chest = l.d.Find("Chest");
        double animated = -1;
        // The condition doubles as a recorder: while it waits for "OpenChest" it notes the first
        // time each picture is seen invisible and the first time the chest's animator is seen
        // enabled.
        ASSERT_TRUE(l.d.RunUntil(
            [&] {
                for (size_t i = 1; i < tree.size(); ++i)
                    if (auto* picture = tree[i]->Get<SpriteRenderer>(); picture && !picture->visible && hidden[i] < 0)
                        hidden[i] = l.d.world().Time();
                if (animated < 0 && chest->Get<Animator>()->enabled) animated = l.d.world().Time();
                return l.d.Find("OpenChest") != nullptr;
            },
            5));
        // Starts at 2 because each entry is compared with the one before it. A pair with an
        // unrecorded time is skipped, so an object that draws nothing gives no false gap. The
        // tolerance is one frame, as times are seen only at frames.
        for (size_t i = 2; i < tree.size(); ++i)
            if (hidden[i] >= 0 && hidden[i - 1] >= 0) {
                EXPECT_NEAR(hidden[i] - hidden[i - 1], 0.05, SceneDriver::Frame + 1e-6);
            }
        // The eleven blanks carry the pictures. The extra object in the second scene has no
        // SpriteRenderer, so the count is the same for both scenes.
        int pictures = 0;
        for (size_t i = 1; i < tree.size(); ++i) pictures += tree[i]->Get<SpriteRenderer>() != nullptr;
        EXPECT_EQ(pictures, 11);
        for (size_t i = 1; i < tree.size(); ++i)
            if (tree[i]->Get<SpriteRenderer>()) {
                EXPECT_GE(hidden[i], 0) << tree[i]->Name();
            }
        EXPECT_GE(animated, 0);
        EXPECT_FALSE(chest->ActiveSelf());
        // The run stopped when "OpenChest" was found, so the current time is the moment of
        // opening, due 1.5 s after the animator came on.
        EXPECT_NEAR(l.d.world().Time() - animated, 1.5, SceneDriver::Frame + 1e-6);
    }
}

// One way to miss. The function may also alter the scene before it returns the drop point, as the
// filled-blank case does.
struct MissCase {
    const char* name;
    std::function<Vec3(Level5&, SceneObject&)> dropAt;
};

TEST(Level5Test, AFigureDroppedAnywhereButOnAnUnfilledBlankOfItsTagJumpsBackToItsOyster) {
    const MissCase cases[] = {
        {"on a blank of another tag", [](Level5& l, SceneObject& f) { return l.TargetNotOf(f)->Position(); }},
        {"on a filled blank of its own tag",
         [](Level5& l, SceneObject& f) {
             // The blank is found first and retagged second. In the other order the lookup would
             // pass over it and return a different, unfilled blank.
             SceneObject* blank = l.TargetOf(f);
             blank->SetTag("Untagged");
             return blank->Position();
         }},
        {"in the water beside the chest", [](Level5&, SceneObject&) { return Vec3{0, -4, 0}; }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case keeps a retagged blank from affecting the next one.
        Level5 l;
        l.d.RunSeconds(1);
        SceneObject* figure = l.Offered();
        Vec3 home = figure->Position();
        l.d.Drag(home, c.dropAt(l, *figure));
        EXPECT_TRUE(PositionsEqual(figure->Position(), home));
        EXPECT_TRUE(figure->ActiveSelf());
        // A miss leaves no trace: the counter stays at its starting 11, no click is heard and the
        // oyster stays open with its figure.
        EXPECT_EQ(WinBobbles::Victory, 11);
        EXPECT_EQ(l.Clicks(), 0);
        EXPECT_EQ(l.Picture(figure->Parent()), "l5_oyster_open");
    }
}

// Two oysters that both saw the last figure before either took it: the second offers nothing.
// Two oysters race for the last figure: the one that comes second offers nothing and closes again.
TEST(Level5Test, AnOfferFromAnEmptyQueueOffersNothingAndTheOysterClosesAgain) {
    Level5 l;
    // One second is enough for all four oysters to open and take a figure. The queue is then cut
    // from seven to one, so that two oysters have a single figure to share.
    l.d.RunSeconds(1);
    while (Level5Global::NewColarFigures.Count() > 1) Level5Global::NewColarFigures.RemoveAt(0);
    auto& mouse = *l.d.Find("Mouse")->Get<Level5Mouse>();
    // Both routines start before time moves on, so neither has taken the figure when the other
    // begins. Oyster 0 starts first and gets it.
    mouse.StartRoutine(l.Oyster(0)->Get<Level5SpawnOyster>()->ChangeStage());
    mouse.StartRoutine(l.Oyster(1)->Get<Level5SpawnOyster>()->ChangeStage());
    // An oyster goes from open to closed in 0.8 s at most and is open again by 1.2 s, so 1.3 s
    // sees the whole round finished.
    l.d.RunSeconds(1.3);
    EXPECT_TRUE(Level5Global::NewColarFigures.Empty());
    // Nothing was dropped, so the first four offers are still listed and the last figure makes 4 +
    // 1 = 5.
    EXPECT_EQ(Level5Global::ReadyFigures.Count(), Oysters + 1);
    EXPECT_EQ(l.Picture(l.Oyster(0)), "l5_oyster_open");
    EXPECT_EQ(l.Picture(l.Oyster(1)), "l5_oyster_closed");
    EXPECT_EQ(l.Oyster(1)->Children().size(), 1u) << "only its first figure";
    l.d.RunSeconds(2);
    EXPECT_EQ(l.Picture(l.Oyster(1)), "l5_oyster_closed") << "and stays closed";
}

TEST(Level5Test, TheHintLeadsTheFirstFigureOnOfferToTheFirstUnfilledBlankOfItsTag) {
    // The wait counter is static and outlives a level, so it is cleared before the level is built.
    // Otherwise the time of the hint would depend on the tests run earlier.
    Level5Global::WaitHint = 0;
    Level5 l;
    l.d.RunSeconds(1);
    SceneObject* second = Level5Global::ReadyFigures[1].Get();
    // With the first entry inactive, the second becomes the first figure on offer, and the hint
    // has to skip the inactive one.
    Level5Global::ReadyFigures[0]->SetActive(false);
    // The first blank of its tag is filled already, so the finger goes to the next one.
    SceneObject* firstBlank = l.TargetOf(*second);
    firstBlank->SetTag("Untagged");
    SceneObject* blank = l.TargetOf(*second);
    ASSERT_NE(blank, firstBlank);
    FingerRun run = l.RunFinger();
    ASSERT_TRUE(run.shown);
    EXPECT_NEAR(run.shownAt, 4.0 + SceneDriver::Frame, 0.5 / 60);
    // The finger is first seen after one step of 0.1 from the figure's x and y at depth -1, so its
    // distance from that start is 0.1, not 0.
    EXPECT_NEAR((run.first - Vec3{second->Position().x, second->Position().y, -1}).Length(), 0.1f, 1e-4f);
    // The last position seen lies within one step of the blank: moving it on by 0.1 lands on the
    // blank's x and y at depth 0.
    EXPECT_TRUE(PositionsEqual(StepToward(run.last, {blank->Position().x, blank->Position().y, 0}, 0.1f),
                               {blank->Position().x, blank->Position().y, 0}));
    // With nothing on offer the finger stays where it rests.
    for (const ObjectRef& f : Level5Global::ReadyFigures) f->SetActive(false);
    EXPECT_FALSE(l.RunFinger(6).shown);
}

TEST(Level5Test, TheFiguresAndTheBlanksAreBigEnoughAndApart) {
    Level5 l;
    // The figures exist only once the oysters have opened, 0.8 s after the start.
    l.d.RunSeconds(1);
    std::vector<SceneObject*> presses, drops;
    for (const ObjectRef& f : Level5Global::ReadyFigures) presses.push_back(f.Get());
    for (const ObjectRef& b : Level5Global::ReadyEmptyFigures) drops.push_back(b.Get());
    // Guards the check below, which would say little about an empty or short list.
    ASSERT_EQ(presses.size(), 4u);
    ExpectTouchable(presses);
    ExpectTouchable(drops);
}

TEST(Level5Test, BadContentIsRejectedAtLoadNamingTheField) {
    // Each row gives a broken scene, the field the message must name and a piece of its wording.
    ExpectContentErrors(
        {
            {"Level5TenFigures", "Level5Global.ColarFigures", "at least 11 figures"},
            {"Level5TenBlanks", "Level5Global.EmptyFigures", "at least 11 blanks"},
            {"Level5MarkerShort", "Level5Global.EmptyFiguresPlaces", "a marker for each of the 11 EmptyFigures"},
            {"Level5KindsOff", "Level5Global.EmptyFigures", "3 blanks tagged \"Circle\""},
            {"Level5BlankOfNoFigure", "Level5Global.EmptyFigures", "\"Star\""},
            {"Level5TwelveOysters", "Level5Global.ColarFigures", "each of the 12 oysters"},
            {"Level5NoDelete", "Level5Global", "an active scene object named \"Delete\""},
            {"Level5DeleteOff", "Level5Global", "an active scene object named \"Delete\""},
            {"Level5TwoOysterPictures", "Level5Global.StageOyster", "three oyster pictures"},
            {"Level5ChestAlreadyPlaying", "Level5Global.Chest", "switched off"},
            {"Level5FigureOffLayer", "Level5Global.ColarFigures[3]", "layer"},
            {"Level5OysterWithoutSprite", "Level5SpawnOyster", "a Sprite on the oyster"},
        },
        Fixture());
}

// A template tagged as another kind: the counts no longer agree, and the message names the template's
// file, the object and the tag it should bear; where either of two templates could be the wrong one, it
// names both.
TEST(Level5Test, ATemplateTaggedAsAnotherKindIsNamedWithItsFileAndTag) {
    const struct {
        const char* scene;
        // Pieces of text expected in the one error message for the scene.
        std::vector<std::string> mentions;
    } cases[] = {
        {"Level5FigureTemplateTaggedCircle",
         {"field Level5Global.ColarFigures[9]: expected \"tag\": \"Heart\" on \"HeartTaggedCircle\", not \"Circle\"",
          "5 figures for the 3 blanks tagged \"Circle\"",
          "templates/HeartTaggedCircle.json, object \"HeartTaggedCircle\")"}},
        {"Level5TwoFigureTemplatesTaggedTriangle",
         {"field Level5Global.ColarFigures[3]: expected \"tag\": \"Square\" on \"SquareTaggedTriangle\"",
          "or \"tag\": \"Square\" on \"TriangleFigure\"",
          "templates/SquareTaggedTriangle.json, object \"SquareTaggedTriangle\")"}},
        // A blank template of a kind no figure has: the figure or the blank may be the one at fault.
        {"Level5BlankTemplateTaggedUnknown",
         {"field Level5Global.ColarFigures[3]: expected \"tag\": \"Box\" on \"SquareFigure\", not \"Square\"",
          "or \"tag\": \"Square\" on \"BlankSquareTaggedBox\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ExpectContentError(c.scene, Fixture(), c.mentions);
    }
}

// A click is heard for a correct drop and not for a miss, so a win by autoplay gives eleven, one
// for each figure.
LH_TEST_SEEDS(Level5Autoplay, WinsWithElevenClicksAndReturnsToLevelSelect, AutoplaySeeds()) {
    ExpectAutoplayWinsWithClicks("Level5Chest", GetParam(), 11);
}

}  // namespace
}  // namespace lh::test
