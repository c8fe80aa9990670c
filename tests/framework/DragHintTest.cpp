// The drag and hint behaviour that every level shares, on a small fixture level: three items on
// "Items", three targets on "Targets" that match by name, one hint controller and one pointer controller.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"

namespace lh::test {
namespace {

constexpr double Frame = SceneDriver::Frame;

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

TEST(DragTest, ATapDuringTheSlideInStopsItAndTheItemJumpsHome) {
    DragLevel l;
    l.d->Step(10);
    SceneObject& dog = l.Item("Dog");
    Vec3 home = l.Move("Dog").StartPosition;
    ASSERT_GT((dog.Position() - home).Length(), 1.0f) << "still sliding in";
    l.d->Tap(dog.Position());
    EXPECT_EQ(l.Move("Dog").State, 0);
    EXPECT_TRUE(PositionsEqual(dog.Position(), home));
    EXPECT_EQ(FixtureFlag, 1);
    l.d->RunSeconds(1);
    EXPECT_TRUE(PositionsEqual(dog.Position(), home));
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

}  // namespace
}  // namespace lh::test
