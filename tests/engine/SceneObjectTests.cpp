// Scene objects: being active in the scene through the parents, handles that go empty on destroy, and
// placement derived through the parents.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Builds small object trees in an EngineRig world and checks them from two sides: the state the
// objects report and the calls the rig recorded, which Took searches for one exact entry. Some
// changes show at the call itself and others only after rig.Step(), so where a Step stands between
// a change and its checks is part of what is tested. Raw pointers kept beside handles serve as
// expected values, and are read through only while their object still exists. Each test makes its
// own rig, so no world state passes between them.
bool Took(const EngineRig& rig, const std::string& call) {
    auto calls = rig.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

struct Flags {
    bool root, mid, leaf;
};

// GoogleTest prints a failing parameter through this operator. Flags{true, false, true} reads as
// "root 1, mid 0, leaf 1" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "root " << f.root << ", mid " << f.mid << ", leaf " << f.leaf;
}

class ActiveThroughParents : public testing::TestWithParam<Flags> {};

TEST_P(ActiveThroughParents, LeafIsActiveOnlyWhenItsOwnFlagAndEveryParentsAreOn) {
    Flags f = GetParam();
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* root = w.CreateObject("Root");
    SceneObject* mid = w.CreateObject("Mid", root);
    SceneObject* leaf = w.CreateObject("Leaf", mid);
    // The Probe is what puts "Leaf frame" into the trace, so a missing entry means the leaf got no
    // frame.
    leaf->Add<Probe>();
    // Switched off from the bottom up, so every combination is reached through a real change.
    leaf->SetActive(f.leaf);
    mid->SetActive(f.mid);
    root->SetActive(f.root);
    rig.ClearTrace();
    rig.Step(2);

    // With Flags{false, true, true} the leaf's own flag stays on, so ActiveSelf is true, while
    // ActiveInScene is false, no frame call arrives and FindActive returns null.
    bool expected = f.root && f.mid && f.leaf;
    EXPECT_EQ(leaf->ActiveInScene(), expected);
    EXPECT_EQ(leaf->ActiveSelf(), f.leaf);
    EXPECT_EQ(Took(rig, "Leaf frame"), expected);
    EXPECT_EQ(w.FindActive("Leaf") != nullptr, expected);
}

INSTANTIATE_TEST_SUITE_P(AllCombinations, ActiveThroughParents,
                         testing::Values(Flags{true, true, true}, Flags{false, true, true}, Flags{true, false, true},
                                         Flags{true, true, false}, Flags{false, false, true}, Flags{false, true, false},
                                         Flags{true, false, false}, Flags{false, false, false}));

// A plain TEST may share this suite name because the parameterised suite is registered under the
// AllCombinations prefix. It does not use the fixture class above.
TEST(ActiveThroughParents, ReparentingUnderAnInactiveObjectDeactivatesAndBack) {
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* shelf = w.CreateObject("Shelf");
    shelf->SetActive(false);
    SceneObject* toy = w.CreateObject("Toy");
    toy->Add<Probe>();
    // Lets the toy start while it is active, so the list at the end can show a single start ahead
    // of the deactivation.
    rig.Step();

    // No Step follows, so the deactivate and activate calls must come from SetParent itself.
    toy->SetParent(shelf);
    EXPECT_FALSE(toy->ActiveInScene());
    toy->SetParent(nullptr);
    EXPECT_TRUE(toy->ActiveInScene());
    EXPECT_EQ(rig.CallsButFrames(),
              (std::vector<std::string>{"Toy create", "Toy activate", "Toy start", "Toy deactivate", "Toy activate"}));
}

TEST(Handles, ReadEmptyFromTheDestroyCallOnAndNeverComeBackThroughSlotReuse) {
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* box = w.CreateObject("Box");
    SceneObject* lid = w.CreateObject("Lid", box);
    Probe* probe = lid->Add<Probe>();
    ObjectRef boxRef = box, lidRef = lid;
    Ref<Probe> probeRef = probe;
    // Copied now because box may not be read once the Step after the destroy has freed it.
    ObjectId oldId = box->Id();
    rig.Step();
    ASSERT_TRUE(boxRef && lidRef && probeRef);

    // Only the box is destroyed; the lid and its probe must go with it as parts of its tree.
    w.Destroy(*box);
    // Still in memory until the end of the frame, but no handle reaches it any more.
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(lidRef);
    EXPECT_FALSE(probeRef);
    // Unset stays false: the handle was set once, and its target is gone.
    EXPECT_FALSE(boxRef.Unset());
    EXPECT_FALSE(lid->ActiveInScene());
    rig.Step();
    EXPECT_FALSE(boxRef);
    EXPECT_TRUE(Took(rig, "Lid gone"));

    // New objects take the freed slots; the old handles must not see them.
    std::vector<ObjectRef> fresh;
    // Box and Lid free two slots, so four new objects leave room for the box's slot not being the
    // first one handed out.
    for (int i = 0; i < 4; ++i) fresh.push_back(w.CreateObject("Fresh"));
    bool reused =
        std::any_of(fresh.begin(), fresh.end(), [&](const ObjectRef& r) { return r.Id().index == oldId.index; });
    // Without a reused index the checks below would pass without testing anything, so the test
    // stops here.
    ASSERT_TRUE(reused) << "the test needs a freed slot to be reused";
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(lidRef);
    EXPECT_FALSE(probeRef);
    for (auto& r : fresh) EXPECT_TRUE(r);
}

TEST(Handles, ComponentHandleEmptiesWhenTheComponentIsRemovedWhileTheObjectStays) {
    EngineRig rig{MemoryAssets{}};
    SceneObject* o = rig.world().CreateObject("Crate");
    BoxCollider* box = o->Add<BoxCollider>();
    Probe* probe = o->Add<Probe>();
    Ref<BoxCollider> boxRef = box;
    // A second component on the same object is the control: removing the collider must leave this
    // handle and the object's own alone.
    Ref<Probe> probeRef = probe;
    o->Remove(*box);
    EXPECT_FALSE(boxRef);
    EXPECT_EQ(o->Get<BoxCollider>(), nullptr);
    rig.Step();
    EXPECT_FALSE(boxRef);
    EXPECT_EQ(probeRef.Get(), probe);
    EXPECT_TRUE(ObjectRef(o));
}

TEST(Handles, NeverSetIsToldApartFromDestroyed) {
    EngineRig rig{MemoryAssets{}};
    ObjectRef never;
    ObjectRef gone = rig.world().CreateObject("Gone");
    rig.world().Destroy(*gone);
    EXPECT_TRUE(never.Unset());
    EXPECT_FALSE(never);
    EXPECT_FALSE(gone.Unset());
    EXPECT_FALSE(gone);
}

TEST(Placement, WorldValuesComeThroughParentsPositionRotationAndScale) {
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* arm = w.CreateObject("Arm");
    arm->SetLocalPosition({2, 0, 1});
    arm->SetLocalRotation(Quat::AroundZ(90));
    arm->SetLocalScale({2, 3, 1});
    SceneObject* hand = w.CreateObject("Hand", arm);
    hand->SetLocalPosition({1, 1, 0});
    hand->SetLocalScale({0.5f, 0.5f, 1});
    hand->SetLocalRotation(Quat::AroundZ(45));

    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved by (2, 0, 1).
    ExpectNear(hand->Position(), {-1, 2, 1});
    ExpectNear(hand->WorldScale(), {1, 1.5f, 1});
    EXPECT_NEAR(hand->Rotation().ScreenAngle(), 135, 1e-3);

    // Setting a world position solves for the local one: the origin minus (2, 0, 1) is (-2, 0,
    // -1), turned back a quarter (0, 2, -1), divided by the scale (2, 3, 1) gives (0, 2/3, -1).
    hand->SetPosition({0, 0, 0});
    ExpectNear(hand->Position(), {0, 0, 0});
    ExpectNear(hand->LocalPosition(), {0, 2.0f / 3.0f, -1});

    // Reparenting keeps where the object is in the world.
    hand->SetParent(nullptr);
    ExpectNear(hand->Position(), {0, 0, 0});
    EXPECT_NEAR(hand->Rotation().ScreenAngle(), 135, 1e-3);
}


// The objects of a name, as the world keeps them for a watcher (the autoplay player's finger and
// bubbles): in scene order, through loads, clones, renames and destroys, without the objects of a load
// that failed.
MemoryAssets NamedScenes() {
    // Park holds three Fingers, one of them nested and inactive. Kite carries the name only on its
    // child, and Broken names its Finger before the component type that makes the load throw.
    return MemoryAssets{
        {"templates/Kite.json", R"({"id": "kite", "name": "Kite", "children": [{"id": "tail", "name": "Finger"}]})"},
        {"scenes/Park.json", R"({"objects": [
            {"id": "a", "name": "Finger"},
            {"id": "b", "name": "Bench", "children": [{"id": "c", "name": "Finger", "active": false}]},
            {"id": "d", "name": "Finger"}]})"},
        {"scenes/Yard.json", R"({"objects": [{"id": "e", "name": "Finger"}]})"},
        {"scenes/Broken.json", R"({"objects": [{"id": "f", "name": "Finger", "components": [{"type": "Nothing"}]}]})"}};
}

std::vector<SceneObject*> Live(const std::vector<ObjectRef>& refs) {
    std::vector<SceneObject*> out;
    // A destroyed object becomes a null entry and is not skipped, so positions still match the
    // list.
    for (const ObjectRef& r : refs) out.push_back(r.Get());
    return out;
}

TEST(NamedObjects, FollowLoadsClonesRenamesAndDestroysInSceneOrder) {
    EngineRig rig{NamedScenes()};
    World& w = rig.world();
    // Bound by reference before anything is loaded: all later checks read this same list, and a
    // copy would stay empty.
    const std::vector<ObjectRef>& fingers = w.Named("Finger");
    EXPECT_TRUE(fingers.empty());
    EXPECT_EQ(&w.Named("Finger"), &fingers) << "one list a name, for the world's life";

    w.LoadSceneNow("Park");
    std::vector<SceneObject*> park;
    // The expected order is taken from the world's own walk over its objects, not written out by
    // hand.
    for (SceneObject* o : w.Objects())
        if (o->Name() == "Finger") park.push_back(o);
    ASSERT_EQ(park.size(), 3u);
    EXPECT_EQ(Live(fingers), park) << "inactive ones too, parents before children";

    SceneObject* made = w.CreateObject("Finger");
    SceneObject* kite = w.Clone(*w.Template("Kite"), {}, {});
    SceneObject* tail = kite->Children().front();
    EXPECT_EQ(Live(fingers), (std::vector<SceneObject*>{park[0], park[1], park[2], made, tail}));
    EXPECT_TRUE(w.Named("Kite").size() == 1 && w.Named("Kite")[0].Get() == kite)
        << "a list asked for later starts from the scene as it is";

    park[1]->SetName("Thumb");
    // The renamed kite lands between made and tail, its place in the scene, and not at the end as
    // the latest to take the name.
    kite->SetName("Finger");
    EXPECT_EQ(Live(fingers), (std::vector<SceneObject*>{park[0], park[2], made, kite, tail}));
    EXPECT_TRUE(w.Named("Kite").empty());

    w.Destroy(*made);
    // The entry keeps its place as an empty handle until the Step below drops it, so a reader
    // within the frame must allow for null.
    EXPECT_EQ(fingers[2].Get(), nullptr) << "a destroyed one reads as empty at once";
    rig.Step();
    EXPECT_EQ(Live(fingers), (std::vector<SceneObject*>{park[0], park[2], kite, tail}));

    EXPECT_THROW(w.LoadSceneNow("Broken"), ContentError);
    EXPECT_EQ(Live(fingers), (std::vector<SceneObject*>{park[0], park[2], kite, tail}))
        << "nothing of a load that failed";
    // A load that succeeds replaces the park objects as well as the kite and its tail, leaving
    // just the Yard's one Finger.
    w.LoadSceneNow("Yard");
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_EQ(fingers[0]->Name(), "Finger");
    EXPECT_EQ(fingers[0].Get(), w.FindActive("Finger"));
}

}  // namespace
}  // namespace lh::test
