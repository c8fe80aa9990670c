// The drag and hint behaviour that every level shares, on a small fixture level: three items on
// "Items", three targets on "Targets" that match by name, one hint controller and one pointer controller.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"

namespace lh::test {
namespace {

constexpr double Frame = SceneDriver::Frame;
constexpr float Lift = 0.15f;  // how much higher a lifted item stands

bool SameRotation(Quat a, Quat b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f &&
           std::fabs(a.w - b.w) < 1e-5f;
}

TEST(DragTest, APressOnEmptySpaceHoldsNothingAndNeitherStopsTheFingerNorRestartsTheCount) {
    DragLevel l;
    l.d->Step();
    l.d->Tap(Empty);
    EXPECT_EQ(FixtureFlag, 0);
    ASSERT_TRUE(l.d->RunUntil([&] { return l.FingerOut(); }, 6));
    EXPECT_NEAR(l.d->world().Time(), 4.0 + Frame, 0.5 * Frame) << "the count went on";
    Vec3 before = l.FingerAt();
    l.d->Press(Empty);
    l.d->Step();
    EXPECT_TRUE(l.FingerOut());
    EXPECT_NEAR((l.FingerAt() - before).Length(), 0.1f, 1e-4f) << "the finger made its step";
    EXPECT_FALSE(l.d->Find("Mouse")->Get<TestMouse<ByName>>()->_gameObject);
    l.d->Release();
    l.d->Step();
    EXPECT_EQ(FixtureFlag, 0);
}

// The timer does not wait for a running finger: after starting it, it pauses a second and counts
// again. A press in that pause is noticed at the first tick of the count, two seconds after the hint
// began; one uncounted second and four counted ones follow.
TEST(DragTest, APressDuringTheFingersRunParksItAtOnceAndRestartsTheCountAtTheNextTick) {
    DragLevel l;
    ASSERT_TRUE(l.d->RunUntil([&] { return l.FingerOut(); }, 6));
    double shown = l.d->world().Time();
    l.d->Step(5);
    l.d->Press(l.Item("Dog").Position());
    l.d->Step();
    EXPECT_FALSE(l.FingerOut()) << "parked in the frame of the press";
    EXPECT_EQ(FixtureFlag, 1);
    l.d->Release();
    l.d->Step();
    ASSERT_TRUE(l.d->RunUntil([&] { return FixtureFlag == 0; }, 3));
    EXPECT_NEAR(l.d->world().Time() - shown, 2.0, 1.5 * Frame);
    ASSERT_TRUE(l.d->RunUntil([&] { return l.FingerOut(); }, 8));
    EXPECT_NEAR(l.d->world().Time() - shown, 7.0, 3.5 * Frame);
}

TEST(DragTest, ALeftoverIdleFlagCostsTheFirstCountTwoSecondsAndIsCleared) {
    DragLevel l;
    FixtureFlag = 1;  // left by an earlier visit: the start step has not run yet
    ASSERT_TRUE(l.d->RunUntil([&] { return l.FingerOut(); }, 8));
    EXPECT_NEAR(l.d->world().Time(), 6.0 + Frame, 0.5 * Frame);
    EXPECT_EQ(FixtureFlag, 0);
}

TEST(DragTest, AMatchingDropRunsTheLevelsEffectsOnce) {
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    l.d->Drag(l.Item("Cat").Position(), l.Target("Cat").Position());
    EXPECT_EQ(Drops, std::vector<std::string>{"Cat"});
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_EQ(WinBobbles::Victory, 2);
}

struct MissCase {
    const char* name;
    const char* item;
    std::function<Vec3(DragLevel&)> to;
};

TEST(DragTest, AWrongDropADropOutsideOrOnAFullTargetSendsTheItemHomeAtOnceSilently) {
    const MissCase cases[] = {
        {"onto the target of another name", "Cat", [](DragLevel& l) { return l.Target("Dog").Position(); }},
        {"outside every target", "Cat", [](DragLevel&) { return Empty; }},
        {"onto its own target, which takes nothing more", "Cow",
         [](DragLevel& l) { return l.Target("Cow").Position(); }},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragLevel l;
        l.d->Step();
        l.WaitUntilHome(c.item);
        SceneObject& item = l.Item(c.item);
        Vec3 home = l.Move(c.item).StartPosition;
        l.d->Press(item.Position());
        l.d->Step();
        l.d->MoveTo(c.to(l));
        l.d->Step();
        ASSERT_FALSE(PositionsEqual(item.Position(), home)) << "the item followed the finger";
        l.d->Release();
        l.d->Step();
        EXPECT_TRUE(PositionsEqual(item.Position(), home));
        EXPECT_TRUE(item.ActiveSelf());
        EXPECT_TRUE(Drops.empty());
        EXPECT_EQ(l.Clicks(), 0);
        EXPECT_EQ(WinBobbles::Victory, 3);
    }
}

// A tap during the slide-in stops it and lifts the item where it was; a tap on empty space sends it home.
TEST(DragTest, ATapDuringTheSlideInStopsItAndLiftsTheItemAndATapElsewhereSendsItHome) {
    DragLevel l;
    l.d->Step(10);
    SceneObject& dog = l.Item("Dog");
    Vec3 home = l.Move("Dog").StartPosition;
    ASSERT_GT((dog.Position() - home).Length(), 1.0f) << "still sliding in";
    Vec3 was = dog.Position();
    l.d->Tap(was);
    EXPECT_EQ(l.Move("Dog").State, 0);
    EXPECT_EQ(FixtureFlag, 1);
    EXPECT_EQ(l.Mouse().Lifted(), &dog);
    EXPECT_NEAR(dog.Position().x, was.x, 1e-5f);
    EXPECT_NEAR(dog.Position().y, was.y + Lift, 1e-5f);
    l.d->RunSeconds(1);
    EXPECT_NEAR(dog.Position().x, was.x, 1e-5f) << "the slide-in stays stopped";
    l.d->Tap(Empty);
    EXPECT_TRUE(PositionsEqual(dog.Position(), home));
    EXPECT_EQ(l.Mouse().Lifted(), nullptr);
    EXPECT_TRUE(Drops.empty());
}

// The same drag read from another definition: tags match, a failed drop goes back to where the item was
// picked, and a press leaves the slide-in running.
TEST(DragTest, ADefinitionByTagFromWherePickedKeepsTheSlideAndMatchesByTag) {
    DragLevel l;
    l.d->Find("Mouse")->SetActive(false);
    l.d->All("TagMouse").front()->SetActive(true);
    l.d->Step(10);
    SceneObject& cat = l.Item("Cat");
    Vec3 picked = cat.Position();
    l.d->Drag(picked, l.Target("Cat").Position());  // the Cat target is tagged "Farm", the cat "Pet"
    EXPECT_EQ(l.Move("Cat").State, 1);
    EXPECT_LT((cat.Position() - picked).Length(), 0.021f * 2) << "back where it was picked, then one slide step";
    l.WaitUntilHome("Cat");
    l.d->Drag(cat.Position(), l.Target("Dog").Position());  // tagged "Pet"
    EXPECT_EQ(Drops, std::vector<std::string>{"Cat"});
}

TEST(DragTest, APressRaisesTheIdleFlagOfThePickedItemsOwnController) {
    DragLevel l("Groups");
    l.d->Step();
    GroupHint& a = *l.d->Find("GroupA")->Get<GroupHint>();
    GroupHint& b = *l.d->Find("GroupB")->Get<GroupHint>();
    l.d->Press(l.Item("GroupBPiece").Position());
    l.d->Step();
    EXPECT_EQ(b.WaitHint, 1);
    EXPECT_EQ(a.WaitHint, 0);
    EXPECT_EQ(FixtureFlag, 0);
    l.d->Release();
    l.d->RunSeconds(1.1);
    EXPECT_EQ(b.WaitHint, 0) << "its own timer took it";
}

TEST(DragTest, AnIdleTimerStartedLaterRunsOnceAndStopsForGood) {
    DragLevel l;
    TestHint& hint = l.Hint();
    hint.StartLater = 1;
    hint.StopIdleTimer();  // safe before it started
    l.d->RunSeconds(6);
    EXPECT_EQ(hint.runs, 0);
    EXPECT_FALSE(hint._startHint.Running());
    hint.StartIdleTimer();
    double started = l.d->world().Time();
    hint.StartIdleTimer();  // a second call while it runs starts nothing
    ASSERT_TRUE(l.d->RunUntil([&] { return hint.runs > 0; }, 6));
    EXPECT_NEAR(l.d->world().Time() - started, 4.0, 1.5 * Frame);
    l.d->RunSeconds(11);
    EXPECT_EQ(hint.runs, 3) << "one hint every five seconds: one timer";
    EXPECT_TRUE(hint._startHint.Running());
    hint.StopIdleTimer();
    EXPECT_FALSE(hint._startHint.Running());
    l.d->RunSeconds(12);
    EXPECT_EQ(hint.runs, 3);
}

TEST(LevelDefinitionTest, MasksComeFromTheLayerNumbersOfTheProjectFile) {
    DragLevel l;
    const World& world = l.d->world();
    struct Case {
        const char* layer;
        int number;
    };
    for (const Case& c : {Case{"Items", 13}, Case{"Targets", 9}, Case{"Star", 7}, Case{"Chests", 6}, Case{"Zones", 10},
                          Case{"Nowhere", -1}}) {
        SCOPED_TRACE(c.layer);
        LevelDefinition level{.itemLayer = c.layer, .targetLayer = c.layer};
        EXPECT_EQ(level.ItemLayer(world), c.number);
        EXPECT_EQ(level.TargetMask(world), c.number < 0 ? 0 : 1 << c.number);
    }
    auto& mouse = *l.d->Find("Mouse")->Get<TestMouse<ByName>>();
    l.d->Step();
    EXPECT_EQ(mouse.layerMask, 8192);
    EXPECT_EQ(mouse.layerMask2, 512);
}

// Tap-to-move: a tap lifts an item, which rocks where it lay until the next tap; a tap on its target drops
// it exactly as a drag released there would.
TEST(TapToMove, ATapLiftsAnItemAndATapOnItsTargetDropsItThere) {
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    SceneObject& cat = l.Item("Cat");
    Vec3 home = cat.Position();
    Quat upright = cat.LocalRotation();
    l.d->Tap(home);
    EXPECT_EQ(l.Mouse().Lifted(), &cat);
    EXPECT_TRUE(PositionsEqual(cat.Position(), home + Vec3{0, Lift, 0}));
    EXPECT_EQ(FixtureFlag, 1);
    EXPECT_TRUE(Drops.empty());
    EXPECT_EQ(l.Clicks(), 0);
    bool rocked = false;
    for (int f = 0; f < 30; ++f) {
        l.d->Step();
        rocked = rocked || !SameRotation(cat.LocalRotation(), upright);
    }
    EXPECT_TRUE(rocked);
    FixtureFlag = 0;
    l.d->Tap(l.Target("Cat").Position() + Vec3{0.3f, -0.3f, 0});
    EXPECT_EQ(Drops, std::vector<std::string>{"Cat"});
    EXPECT_EQ(LastTarget.Get(), &l.Target("Cat"));
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_EQ(WinBobbles::Victory, 2);
    EXPECT_EQ(FixtureFlag, 1) << "the tap that drops is a press that does something";
    EXPECT_TRUE(SameRotation(cat.LocalRotation(), upright));
    EXPECT_EQ(l.Mouse().Lifted(), nullptr);
}

struct PutCase {
    const char* name;
    const char* item;
    std::function<Vec3(DragLevel&)> at;
};

TEST(TapToMove, ATapThatFindsNoTargetTakingTheLiftedItemSendsItHomeUpright) {
    const PutCase cases[] = {
        {"on empty space", "Cat", [](DragLevel&) { return Empty; }},
        {"on the target of another name", "Cat", [](DragLevel& l) { return l.Target("Dog").Position(); }},
        {"on its own target, which takes nothing more", "Cow", [](DragLevel& l) { return l.Target("Cow").Position(); }},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragLevel l;
        l.d->Step();
        l.WaitUntilHome(c.item);
        SceneObject& item = l.Item(c.item);
        Vec3 home = item.Position();
        Quat upright = item.LocalRotation();
        l.d->Tap(home);
        l.d->Step(4);
        l.d->Tap(c.at(l));
        EXPECT_TRUE(PositionsEqual(item.Position(), home));
        EXPECT_TRUE(SameRotation(item.LocalRotation(), upright));
        EXPECT_EQ(l.Mouse().Lifted(), nullptr);
        EXPECT_TRUE(item.ActiveSelf());
        EXPECT_TRUE(Drops.empty());
        EXPECT_EQ(l.Clicks(), 0);
        l.d->Step(30);
        EXPECT_TRUE(SameRotation(item.LocalRotation(), upright)) << "the rocking has stopped";
    }
}

TEST(TapToMove, ATapOnAnotherItemLiftsThatOneAndATapOnTheLiftedOneKeepsItLifted) {
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    l.WaitUntilHome("Dog");
    SceneObject& cat = l.Item("Cat");
    SceneObject& dog = l.Item("Dog");
    Vec3 catHome = cat.Position(), dogHome = dog.Position();
    l.d->Tap(catHome);
    l.d->Tap(dogHome);
    EXPECT_EQ(l.Mouse().Lifted(), &dog);
    EXPECT_TRUE(PositionsEqual(cat.Position(), catHome));
    EXPECT_TRUE(PositionsEqual(dog.Position(), dogHome + Vec3{0, Lift, 0}));
    l.d->Tap(dog.Position());
    EXPECT_EQ(l.Mouse().Lifted(), &dog);
    EXPECT_TRUE(PositionsEqual(dog.Position(), dogHome + Vec3{0, Lift, 0})) << "it does not climb";
    l.d->Tap(l.Target("Dog").Position());
    EXPECT_EQ(Drops, std::vector<std::string>{"Dog"});
}

// A drag works as before while an item is lifted: the lifted item itself, or another, which sends the
// lifted one home. A swipe that starts on empty space, or a release that only hands the pointer to
// another finger, is no tap and leaves the lifted item waiting.
TEST(TapToMove, DragsGoOnAsBeforeWhileAnItemIsLifted) {
    for (bool dragTheLiftedOne : {true, false}) {
        SCOPED_TRACE(dragTheLiftedOne ? "the lifted item dragged" : "another item dragged");
        DragLevel l;
        l.d->Step();
        l.WaitUntilHome("Cat");
        l.WaitUntilHome("Dog");
        SceneObject& cat = l.Item("Cat");
        Vec3 catHome = cat.Position();
        l.d->Tap(catHome);
        const char* dragged = dragTheLiftedOne ? "Cat" : "Dog";
        l.d->Drag(l.Item(dragged).Position(), l.Target(dragged).Position());
        EXPECT_EQ(Drops, std::vector<std::string>{dragged});
        EXPECT_EQ(l.Mouse().Lifted(), nullptr);
        if (!dragTheLiftedOne) {
            EXPECT_TRUE(PositionsEqual(cat.Position(), catHome));
        }
    }
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    SceneObject& cat = l.Item("Cat");
    l.d->Tap(cat.Position());
    l.d->Drag(Empty, Empty + Vec3{2, 0, 0});
    EXPECT_EQ(l.Mouse().Lifted(), &cat) << "a swipe";
    InputFrame press;
    press.buttonDown = press.buttonHeld = true;
    press.mouse = l.d->camera().WorldToScreen(l.Target("Cat").Position());
    press.touchCount = 1;
    press.touches[0] = press.mouse;
    l.d->world().Step(Frame, press);
    InputFrame handedOver;
    handedOver.buttonUp = handedOver.buttonTakenOver = true;
    handedOver.mouse = press.mouse;
    l.d->world().Step(Frame, handedOver);
    EXPECT_EQ(l.Mouse().Lifted(), &cat) << "a release taken over";
    EXPECT_TRUE(Drops.empty());
}

// Where the drop circle meets several targets, the topmost one that takes the item wins: a target drawn
// over another does not hide the right one, and between two that would both take it the top one does.
TEST(DragTest, ADropOverSeveralTargetsGoesToTheTopmostThatTakesTheItem) {
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    l.WaitUntilHome("Dog");
    SceneObject& catPlace = l.Target("Cat");
    SceneObject& dogPlace = l.Target("Dog");
    SceneObject& cowPlace = l.Target("Cow");
    Vec3 spot = catPlace.Position();
    dogPlace.SetPosition(spot + Vec3{0.2f, 0, -1});   // nearer the camera: on top
    cowPlace.SetPosition(spot + Vec3{-0.2f, 0, -2});  // on top of both, and refuses everything
    l.d->Drag(l.Item("Cat").Position(), spot);
    EXPECT_EQ(Drops, std::vector<std::string>{"Cat"});
    EXPECT_EQ(LastTarget.Get(), &catPlace);
    cowPlace.SetName("Dog");
    cowPlace.SetTag("Pet");
    l.d->Drag(l.Item("Dog").Position(), spot);
    EXPECT_EQ(LastTarget.Get(), &cowPlace) << "of the two Dog places that take it, the top one";
    EXPECT_EQ(Drops, (std::vector<std::string>{"Cat", "Dog"}));
}

// A level may switch an item off while the child holds it (the round moved on): the item is let go, and
// releasing it over its target, or tapping the target after lifting it, counts nothing.
TEST(DragTest, AnItemSwitchedOffWhileHeldOrLiftedIsLetGoAndCountsNoDrop) {
    for (bool lift : {false, true}) {
        SCOPED_TRACE(lift ? "lifted" : "held");
        DragLevel l;
        l.d->Step();
        l.WaitUntilHome("Cat");
        SceneObject& cat = l.Item("Cat");
        Vec3 to = l.Target("Cat").Position();
        if (lift) {
            l.d->Tap(cat.Position());
            cat.SetActive(false);
            l.d->Tap(to);
        } else {
            l.d->Press(cat.Position());
            l.d->Step();
            l.d->MoveTo(to);
            l.d->Step();
            cat.SetActive(false);
            l.d->Step();
            l.d->Release();
            l.d->Step();
        }
        EXPECT_TRUE(Drops.empty());
        EXPECT_EQ(l.Clicks(), 0);
        EXPECT_EQ(WinBobbles::Victory, 3);
        EXPECT_EQ(l.Mouse()._gameObject.Get(), nullptr);
    }
}

// Off the screen a drop finds nothing, even a target of the item's name that waits there.
TEST(DragTest, ADropOffTheScreenGoesHome) {
    DragLevel l;
    l.d->Step();
    l.WaitUntilHome("Cat");
    SceneObject& cat = l.Item("Cat");
    Vec3 home = cat.Position();
    const float pastTheEdge = l.d->camera().HalfWidth() + 1.5f;
    l.Target("Cat").SetPosition({pastTheEdge, 0, 0});
    l.d->Drag(home, {pastTheEdge, 0, 0});
    EXPECT_TRUE(Drops.empty());
    EXPECT_TRUE(PositionsEqual(cat.Position(), home));
}

}  // namespace
}  // namespace lh::test
