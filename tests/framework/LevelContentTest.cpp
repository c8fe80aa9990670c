// The content checks that every level shares, run on the objects of the fixture level.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LevelFixture.h"
#include "framework/LevelContent.h"

namespace lh::test {
namespace {

// Differs from ByName in the match rule alone, so the layers stay the same and a key check reads
// the tag instead of the name.
constexpr LevelDefinition ByTag{.match = LevelDefinition::MatchBy::Tag};
// A layer name the project lacks has no number, so no entry could satisfy the check. The failure
// therefore names the list, "Items", without an index.
constexpr LevelDefinition UnknownLayers{.itemLayer = "Nowhere", .targetLayer = "Nowhere"};

// Turns the fixture's object names into the references the checks take. The same name stands on
// both layers, so Item picks the "Cat" on layer 13 and Target the one on layer 9. It keeps a
// reference to the level and must not outlive it.
struct Objects {
    explicit Objects(DragLevel& l) : l(l) {}
    ObjectRef Item(const char* name) { return &l.Item(name); }
    ObjectRef Target(const char* name) { return &l.Target(name); }
    // Takes the first object of that name on whatever layer. Unlike Item and Target, it does not
    // throw for an unknown name, so the scene must have one.
    ObjectRef Named(const char* name) { return l.d->All(name).front(); }
    DragLevel& l;
};

// A null field ends the case before expected is read, so both may be null together. An empty field
// is different: it demands a failure whose place is the empty string.
struct CheckCase {
    const char* name;
    std::function<void(ContentCheck&, Objects&)> run;
    const char* field;     // the field named by the failure; null when the content passes
    const char* expected;  // a part of what the failure says is expected
};

TEST(LevelContentTest, EachCheckPassesGoodContentAndNamesTheFirstFieldThatBreaksItsBound) {
    const CheckCase cases[] = {
        {"pickable items",
         [](ContentCheck& c, Objects& o) {
             RequireDraggables(c, ByName, {o.Item("Cat"), o.Item("Dog")}, "Items");
         },
         nullptr, nullptr},
        {"a null item",
         [](ContentCheck& c, Objects& o) {
             // The good item in front shows that the index in the failure is the place in the
             // list.
             RequireDraggables(c, ByName, {o.Item("Cat"), ObjectRef()}, "Items");
         },
         "Items[1]", "not null"},
        {"an item without MoveItem",
         [](ContentCheck& c, Objects& o) {
             RequireDraggables(c, ByName, {o.Item("Cat"), o.Named("Figure")}, "Items");
         },
         "Items[1]", "MoveItem"},
        {"an item without MoveItem, where the level moves its items itself",
         [](ContentCheck& c, Objects& o) {
             RequireDraggables(c, ByName, {o.Named("Figure")}, "Items", {.moveItem = false});
         },
         nullptr, nullptr},
        {"an item on the target layer",
         [](ContentCheck& c, Objects& o) {
             // With moveItem off, a missing MoveItem cannot be the failure reported.
             RequireDraggables(c, ByName, {o.Target("Cat")}, "Items", {.moveItem = false});
         },
         "Items[0]", "a Sprite"},
        {"a layer the project does not name",
         [](ContentCheck& c, Objects& o) { RequireDraggables(c, UnknownLayers, {o.Item("Cat")}, "Items"); }, "Items",
         "a layer named \"Nowhere\" in project.json"},
        {"targets",
         [](ContentCheck& c, Objects& o) {
             RequireTargets(c, ByName, {o.Target("Cat"), o.Target("Dog")}, "Targets");
         },
         nullptr, nullptr},
        {"a target that must show the item's picture",
         [](ContentCheck& c, Objects& o) {
             // The same target passes the case above, so the picture option alone brings this
             // failure.
             RequireTargets(c, ByName, {o.Target("Cat")}, "Targets", {.picture = true});
         },
         "Targets[0]", "a Sprite"},
        {"an item as a target",
         [](ContentCheck& c, Objects& o) {
             RequireTargets(c, ByName, {o.Target("Cat"), o.Item("Dog")}, "Targets");
         },
         "Targets[1]", "SoundClickItem"},
        {"a target on the item layer where no click is needed",
         [](ContentCheck& c, Objects& o) { RequireTargets(c, ByName, {o.Item("Dog")}, "Targets", {.click = false}); },
         "Targets[0]", "layer 9"},
        {"every name covered",
         [](ContentCheck& c, Objects& o) {
             // The targets stand in the opposite order to the items: keys are matched across the
             // whole list, not index by index.
             RequireKeysCovered(c, ByName, {o.Item("Cat"), o.Item("Dog")}, "Items", {o.Target("Dog"), o.Target("Cat")},
                                "Targets");
         },
         nullptr, nullptr},
        {"a name no target carries",
         [](ContentCheck& c, Objects& o) {
             // The item without a partner is the one named, not the target list: Dog at 0 is
             // covered, Cat at 1 is not.
             RequireKeysCovered(c, ByName, {o.Item("Dog"), o.Item("Cat")}, "Items", {o.Target("Dog")}, "Targets");
         },
         "Items[1]", "name \"Cat\""},
        {"tags: the cat's tag is on the dog's target",
         [](ContentCheck& c, Objects& o) {
             // Both are tagged "Pet" though their names differ, so this would fail by name.
             RequireKeysCovered(c, ByTag, {o.Item("Cat")}, "Items", {o.Target("Dog")}, "Targets");
         },
         nullptr, nullptr},
        {"a tag no target carries",
         [](ContentCheck& c, Objects& o) {
             // The names agree, but the target is tagged "Farm", so a match by name would wrongly
             // pass.
             RequireKeysCovered(c, ByTag, {o.Item("Cat")}, "Items", {o.Target("Cat")}, "Targets");
         },
         "Items[0]", "tag \"Pet\""},
        {"enough entries",
         [](ContentCheck& c, Objects& o) {
             // Exactly three entries for a bound of 3: the bound is inclusive.
             RequireAtLeast(c, {o.Item("Cat"), o.Item("Dog"), o.Item("Cow")}, "Slots", 3, "slots");
         },
         nullptr, nullptr},
        {"too few entries",
         [](ContentCheck& c, Objects& o) {
             RequireAtLeast(c, {o.Item("Cat"), o.Item("Dog")}, "Slots", 3, "slots (the refill reads three)");
         },
         "Slots", "at least 3 slots (the refill reads three)"},
        {"a marker per slot",
         [](ContentCheck& c, Objects& o) {
             RequireMarkerPerSlot(c, {o.Named("Finger"), o.Named("DeepMarker")}, "Markers", 2, "Slots");
         },
         nullptr, nullptr},
        {"fewer markers than slots",
         [](ContentCheck& c, Objects& o) {
             RequireMarkerPerSlot(c, {o.Named("Finger"), o.Named("DeepMarker")}, "Markers", 3, "Slots");
         },
         "Markers", "a slot marker for each of the 3 Slots entries"},
        {"a null marker",
         [](ContentCheck& c, Objects& o) {
             // Two markers satisfy the count for two slots, so the null entry is reported by its
             // index.
             RequireMarkerPerSlot(c, {o.Named("Finger"), ObjectRef()}, "Markers", 2, "Slots");
         },
         "Markers[1]", "not null"},
        {"markers at depth 0",
         [](ContentCheck& c, Objects& o) {
             // The null in the middle is passed over; this check judges only the depth of entries
             // that are set.
             RequireAtDepthZero(c, {o.Item("Cat"), ObjectRef(), o.Target("Cow")}, "Markers");
         },
         nullptr, nullptr},
        {"a marker off depth 0",
         [](ContentCheck& c, Objects& o) {
             RequireAtDepthZero(c, {o.Item("Cat"), o.Named("DeepMarker")}, "Markers");
         },
         "Markers[1]", "depth 0"},
        {"a component on the same object",
         [](ContentCheck& c, Objects& o) {
             EXPECT_NE(RequireOnSameObject<TestHint>(c, *o.Named("Level")->Get<TestHint>(), "TestHint"), nullptr);
         },
         nullptr, nullptr},
        {"a component missing from the same object",
         [](ContentCheck& c, Objects& o) {
             // Besides recording the failure, the call returns null, which a caller must test
             // before using the component.
             EXPECT_EQ(RequireOnSameObject<TestHint>(c, *o.Named("Mouse")->Get<TestMouse<ByName>>(), "TestHint"),
                       nullptr);
         },
         "", "TestHint on the same object"},
        {"a reference that is set",
         [](ContentCheck& c, Objects& o) { RequireSet(c, o.Named("Finger"), "_scale", "x"); }, nullptr, nullptr},
        {"a reference that is not set",
         [](ContentCheck& c, Objects&) {
             RequireSet(c, ObjectRef(), "_scale", "the object whose scale the items take");
         },
         "_scale", "\"#id\" of the object whose scale the items take"},
    };
    // One level serves every case and is never stepped, so items still stand where the scene puts
    // them, before any slide-in.
    DragLevel l;
    Objects objects(l);
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh check for each case, or a failure recorded by one would still be set in the
        // next.
        ContentCheck check(l.d->world());
        c.run(check, objects);
        if (!c.field) {
            // The message is evaluated only when the expectation fails, so an empty failure is
            // never dereferenced.
            EXPECT_FALSE(check.failure) << check.failure->where << ": " << check.failure->expected;
            continue;
        }
        // An assertion, because the next lines dereference the failure. If it does not hold, the
        // remaining cases do not run.
        ASSERT_TRUE(check.failure);
        EXPECT_EQ(check.failure->where, c.field);
        // The place must match exactly, but the text only has to contain the expected part.
        EXPECT_NE(check.failure->expected.find(c.expected), std::string::npos) << check.failure->expected;
    }
}

}  // namespace
}  // namespace lh::test
