// The kit's level registration and slot spawner: what a level gets by registering its controller and by
// deriving its spawner, without writing it again.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "SceneDriver.h"
#include "framework/LevelRegistry.h"
#include "framework/SlotSpawner.h"

namespace lh::test {
namespace {

// ---- the slot spawner

ObjectRef FillingObject, OwnObject;  // the levels' static fields that name their spawner's object

// Fills every slot at the start from its own queue, noting the slots in the order it is asked for them.
class FillingSlots : public SlotSpawner {
public:
    FillingSlots() : SlotSpawner(&FillingSlots::Fill, &FillingObject) {}
    List<ObjectRef> Queue;
    std::vector<int> filled;
    void Fill(int number) {
        filled.push_back(number);
        SpawnFrom(Queue, number);
    }
};

// Fills its slots its own way (here: not at all), but still names its object.
class OwnSlots : public SlotSpawner {
public:
    OwnSlots() : SlotSpawner(&OwnObject) {}
};

void RegisterSlots(ComponentRegistry& r) {
    AddSlotSpawner<FillingSlots>(r, "FillingSlots").Field("Queue", &FillingSlots::Queue);
    AddSlotSpawner<OwnSlots>(r, "OwnSlots");
}

TEST(SlotSpawnerTest, TheStartStepFillsEverySlotInOrderWhileTheQueueLastsAndTheCreationStepNamesTheObject) {
    FillingObject = OwnObject = ObjectRef();
    SceneDriver d("Slots", {.fixture = "framework", .extraComponents = RegisterSlots});
    d.Step();
    SceneObject* fills = d.Find("Fills");
    auto& spawner = *fills->Get<FillingSlots>();
    EXPECT_EQ(FillingObject.Get(), fills);
    EXPECT_EQ(OwnObject.Get(), d.Find("Keeps"));
    EXPECT_EQ(spawner.filled, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(spawner.Queue.Empty());
    SceneObject* piece = d.world().Template("KitPiece");
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        SceneObject* item = spawner.SpawnPosition[slot].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item, piece);
        EXPECT_EQ(item->Name(), "KitPiece");
        EXPECT_TRUE(PositionsEqual(item->Position(), spawner.SpawnPositionVector[slot]->Position()));
    }
    // The queue ran out before the last slot, which keeps what it held.
    EXPECT_EQ(spawner.SpawnPosition[2].Get(), d.Find("Marker2"));
    EXPECT_EQ(d.Find("Keeps")->Get<OwnSlots>()->SpawnPosition[0].Get(), d.Find("Marker1"));
}

// ---- the controller's registration

// A controller with the two lists of a drag level, and a bound of its own.
class KitLevel : public TestHint {
public:
    static constexpr const LevelDefinition& Definition = ByName;
    bool ownBoundBroken = false;
};

void OwnBound(const KitLevel& k, ContentCheck& check) {
    if (k.ownBoundBroken) check.Fail("Own", "the level's own bound");
}

struct RegistrationCase {
    const char* name;
    std::function<void(ComponentRegistry&)> add;
    bool ownBoundBroken;
    bool fingerSet;
    std::vector<const char*> targets;  // by name, on the target layer
    const char* field;                 // the field the failure names; null when the content passes
    const char* expected;
};

TEST(LevelRegistrationTest, TheLevelsOwnChecksComeBeforeTheFingerAndUnauthoredKeysAreNotAskedFor) {
    auto plain = [](ComponentRegistry& r) { AddLevelController<KitLevel>(r, "KitLevel", Pointer::Drags, OwnBound); };
    auto lists = [](bool authoredKeys) {
        return [authoredKeys](ComponentRegistry& r) {
            AddLevelController<KitLevel>(r, "KitLevel", {"Items", &KitLevel::Items},
                                         {"Targets", &KitLevel::Targets, {.authoredKeys = authoredKeys}}, OwnBound);
        };
    };
    const RegistrationCase cases[] = {
        {"good content", plain, false, true, {}, nullptr, nullptr},
        {"no finger", plain, false, false, {}, "Finger", "the hint finger"},
        {"no finger and the level's own bound broken", plain, true, false, {}, "Own", "own bound"},
        {"every item's name on a target", lists(true), false, true, {"Cat", "Dog"}, nullptr, nullptr},
        {"a name no target carries", lists(true), false, true, {"Dog"}, "Items[0]", "name \"Cat\""},
        {"keys the level hands out as it runs", lists(false), false, true, {"Dog"}, nullptr, nullptr},
        {"lists before the own bound", lists(false), true, true, {"Cat", "Cow"}, "Targets[1]", "SoundClickItem"},
    };
    DragLevel l;
    for (const RegistrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentRegistry registry;
        c.add(registry);
        const ComponentType* type = registry.Find("KitLevel");
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->FindField("Finger"), nullptr);
        KitLevel k;
        k.ownBoundBroken = c.ownBoundBroken;
        if (c.fingerSet) k.Finger = l.d->Find("Finger");
        k.Items = {&l.Item("Cat"), &l.Item("Dog")};
        for (const char* t : c.targets) k.Targets.Add(std::string(t) == "Cow" ? &l.Item("Cow") : &l.Target(t));
        std::optional<FieldError> failure = type->Check(k, l.d->world());
        if (!c.field) {
            EXPECT_FALSE(failure) << failure->where << ": " << failure->expected;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->where, c.field);
        EXPECT_NE(failure->expected.find(c.expected), std::string::npos) << failure->expected;
    }
}

}  // namespace
}  // namespace lh::test
