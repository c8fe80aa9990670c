// Templates in the resource store, and Clone: a deep copy whose references point into the copy.

#include <gtest/gtest.h>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Checks that templates stay outside the running scene and that cloning one, or a live object,
// gives an independent tree. Clones are compared with their source by pointer: references to
// objects inside the copied tree must lead to the copy's own objects, while references leading out
// of it must still lead to the same object as before. This helper finds a direct child by name and
// returns null if there is none, so callers check the result before using it.
SceneObject* Child(const SceneObject& o, const std::string& name) {
    for (SceneObject* c : o.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

TEST(Templates, AreFoundByNameAndTakeNoPartInTheScene) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    SceneObject* seed = w.Template("Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(w.Template("Nothing"), nullptr);
    EXPECT_TRUE(seed->IsTemplate());
    EXPECT_FALSE(seed->ActiveInScene());
    // Gives the template three frames in which a start or frame step would show up in the trace.
    rig.Step(3);

    EXPECT_TRUE(rig.Calls().empty());
    EXPECT_TRUE(w.Objects().empty());
    EXPECT_EQ(w.FindActive("Seed"), nullptr);
    // The mask has every bit set, so it cannot be the reason that nothing is hit.
    EXPECT_EQ(w.RayQuery({0, 0}, ~0u), nullptr);
    DrawList list;
    w.BuildDrawList(list);
    EXPECT_TRUE(list.items.empty());
    // Destroying a template is refused: the store keeps it.
    w.Destroy(*seed);
    // Removal happens at the end of a frame, so the refusal is proved only once a frame has
    // passed.
    rig.Step();
    EXPECT_EQ(w.Template("Seed"), seed);
}

TEST(Clone, CopiesTheWholeTreeKeepingNamesPlacingTheRootWhereAsked) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    SceneObject* shelf = w.CreateObject("Shelf");
    // A scaled parent shows whether the position passed to Clone is taken as a world value: taken
    // as a local one, (5, 1) would end up at (10, 2).
    shelf->SetLocalScale({2, 2, 1});
    SceneObject* copy = w.Clone(*w.Template("Basket"), {5, 1, 0}, Quat::AroundZ(90), shelf);

    EXPECT_EQ(copy->Name(), "Basket");
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_TRUE(copy->ActiveInScene());
    EXPECT_EQ(copy->Parent(), shelf);
    EXPECT_EQ(copy->Layer(), 3);
    ExpectNear(copy->Position(), {5, 1, 0});
    EXPECT_NEAR(copy->Rotation().ScreenAngle(), 90, 1e-3);
    ASSERT_EQ(copy->Children().size(), 2u);
    SceneObject* apple = Child(*copy, "Apple");
    SceneObject* pear = Child(*copy, "Pear");
    ASSERT_TRUE(apple && pear);
    // Stem sits one level below Pear, so this shows that the copy goes deeper than the direct
    // children.
    ASSERT_NE(Child(*pear, "Stem"), nullptr);
    // Apple sits at (1, 0) in the basket: turned a quarter and scaled by the shelf.
    ExpectNear(apple->Position(), {5, 3, 0});
    ASSERT_NE(copy->Get<SpriteRenderer>(), nullptr);
    EXPECT_EQ(copy->Get<SpriteRenderer>()->sprite, w.Sprites().Find("wide"));
    ASSERT_NE(apple->Get<Probe>(), nullptr);
    // The copy must own a probe of its own instead of sharing the template's.
    EXPECT_NE(apple->Get<Probe>(), w.Template("Basket")->Children()[0]->Get<Probe>());
}

TEST(Clone, ReferencesIntoTheCopiedTreePointToTheCopiesAndListsAreTheCopysOwn) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    // Two copies of one template, so that each can be compared with the template and with the
    // other.
    SceneObject* original = w.Template("Basket");
    SceneObject* first = w.Clone(*original, {}, Quat{});
    SceneObject* second = w.Clone(*original, {}, Quat{});

    for (SceneObject* copy : {first, second}) {
        SceneObject* apple = Child(*copy, "Apple");
        SceneObject* pear = Child(*copy, "Pear");
        auto* holder = copy->Get<Holder>();
        ASSERT_TRUE(apple && pear && holder);
        EXPECT_EQ(holder->Part.Get(), apple);
        ASSERT_EQ(holder->Parts.Count(), 2);
        EXPECT_EQ(holder->Parts[0].Get(), apple);
        EXPECT_EQ(holder->Parts[1].Get(), pear);
        ASSERT_EQ(holder->PartVector.size(), 2u);
        // The vector holds the pair in the opposite order to Parts, so a mix-up between the two
        // containers, or a copy that sorted them, would show.
        EXPECT_EQ(holder->PartVector[0].Get(), pear);
        EXPECT_EQ(holder->PartVector[1].Get(), apple);
        EXPECT_EQ(holder->PartProbe.Get(), apple->Get<Probe>());
        // A reference out of the copied tree stays where it was.
        EXPECT_EQ(holder->Elsewhere.Get(), w.Template("Seed"));
    }

    auto* templateHolder = original->Get<Holder>();
    auto* firstHolder = first->Get<Holder>();
    auto* secondHolder = second->Get<Holder>();
    // Compares the identity of the lists, not their contents, which are still equal at this point.
    EXPECT_FALSE(firstHolder->Numbers.SameListAs(templateHolder->Numbers));
    EXPECT_FALSE(firstHolder->Numbers.SameListAs(secondHolder->Numbers));
    // One list of numbers and one of references are changed in the first copy only; the template
    // and the second copy must keep 1, 2, 3 and both parts.
    firstHolder->Numbers.Add(4);
    firstHolder->Parts.RemoveAt(0);
    EXPECT_EQ(templateHolder->Numbers.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(secondHolder->Numbers.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(templateHolder->Parts.Count(), 2);
    EXPECT_EQ(secondHolder->Parts.Count(), 2);
}

TEST(Clone, OfALiveStartedSceneObjectRunsTheCopysOwnStepsAndRemapsItsReferences) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    w.LoadSceneNow("Format");
    // The original has started by now, so the copy is taken from an object that is already
    // running.
    rig.Step(2);
    SceneObject* table = w.Objects()[0];
    SceneObject* lamp = w.Objects()[3];
    rig.ClearTrace();

    SceneObject* copy = w.Clone(*table, {-4, 0, 0}, Quat{});
    // Only the cup reports calls in the copied tree; the table has no probe and so adds no line.
    EXPECT_EQ(rig.Calls(), (std::vector<std::string>{"Cup create", "Cup activate"}));
    rig.ClearTrace();
    rig.Step();
    // One start but two frame steps: the original cup goes on without starting again, while the
    // copy starts for itself.
    EXPECT_EQ(rig.Calls(), (std::vector<std::string>{"Cup start", "Cup frame", "Cup frame"}));

    SceneObject* cup = Child(*copy, "Cup");
    ASSERT_NE(cup, nullptr);
    auto* holder = copy->Get<Holder>();
    EXPECT_EQ(holder->Part.Get(), cup);
    EXPECT_EQ(holder->PartProbe.Get(), cup->Get<Probe>());
    ASSERT_EQ(holder->Parts.Count(), 3);
    EXPECT_EQ(holder->Parts[0].Get(), cup);
    // An entry that was never set stays unset in the copy and keeps its place in the list.
    EXPECT_TRUE(holder->Parts[1].Unset());
    // The lamp is not part of the table's tree, so the copy refers to the same lamp as the
    // original.
    EXPECT_EQ(holder->Parts[2].Get(), lamp);
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

// Templates are read in name order; a field may still name a component of a template read later.
TEST(Templates, AFieldMayNameAComponentOfATemplateReadLater) {
    // Apron is read before Zebra, so the target does not exist yet when the field is met; the
    // reference has to be resolved after both are read.
    EngineRig rig{MemoryAssets{
        {"templates/Apron.json",
         R"({"id": "a", "name": "Apron", "components": [{"type": "Holder", "PartProbe": "@Zebra"}]})"},
        {"templates/Zebra.json", R"({"id": "z", "name": "Zebra", "components": [{"type": "Probe", "count": 4}]})"},
    }};
    Holder* holder = rig.world().Template("Apron")->Get<Holder>();
    ASSERT_NE(holder, nullptr);
    // Stops the test here if the reference is empty, since the next line reads through it.
    ASSERT_TRUE(holder->PartProbe);
    // The 4 comes from Zebra's own text, which shows that the field reached that very probe.
    EXPECT_EQ(holder->PartProbe->count, 4);
}

}  // namespace
}  // namespace lh::test
