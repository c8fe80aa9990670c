#pragma once
// A small fixture level for the kit's tests: three items on "Items", three targets on "Targets" that
// match by name (the "Cow" target is full and refuses every item), one hint controller and one pointer
// controller; and a scene of two groups, each with its own hint controller and idle flag.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneDriver.h"
#include "SceneObject.h"
#include "framework/DragController.h"
#include "framework/HintController.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh::test {

inline constexpr LevelDefinition ByName{};
inline constexpr LevelDefinition ByTagFromWherePicked{
    .match = LevelDefinition::MatchBy::Tag, .home = LevelDefinition::Home::CurrentPosition, .pressStopsItem = false};

inline int FixtureFlag = 0;  // the fixture level's one idle flag, a static as in the levels
inline std::vector<std::string> Drops;
inline ObjectRef LastTarget;  // the target of the last drop

// Shows the first active item moving onto its target, the way the drag levels do.
class TestHint : public HintController {
public:
    TestHint() : TestHint(FixtureFlag) {}
    List<ObjectRef> Items, Targets;
    int StartLater = 0;  // 1: the start step leaves the idle timer to the test
    int runs = 0;
    void OnStart() override {
        if (StartLater == 0) StartIdleTimer();
    }

protected:
    explicit TestHint(int& flag) : HintController({.level = ByName, .waitHint = flag}) {}
    Routine Hint() override {
        ++runs;
        return LeadFirstWaiting(Items, Targets);
    }
};

// A correct drop clicks and puts the item away; a target tagged "Full" takes nothing more.
template <const LevelDefinition& Definition>
class TestMouse : public DragController {
public:
    TestMouse() : DragController({.level = Definition, .waitHint = FixtureFlag}) {}

protected:
    bool Accepts(SceneObject&, SceneObject& target) override { return target.Tag() != "Full"; }
    void Dropped(SceneObject& item, SceneObject& target) override {
        target.Get<SoundClickItem>()->Play();
        item.SetActive(false);
        Drops.push_back(item.Name());
        LastTarget = &target;
        WinBobbles::Victory -= 1;
    }
};

// One hint controller per group, each with its own idle flag, raised by a press on one of its pieces.
class GroupHint : public TestHint {
public:
    GroupHint() : TestHint(WaitHint) {}
    int WaitHint = 0;
};

inline int* FlagOfGroup(SceneObject& piece) {
    GroupHint* group = piece.Parent() ? piece.Parent()->Get<GroupHint>() : nullptr;
    return group ? &group->WaitHint : nullptr;
}

class GroupMouse : public DragController {
public:
    GroupMouse() : DragController({.level = ByName, .waitHint = IdleFlag::OfItem(FlagOfGroup)}) {}

protected:
    void Dropped(SceneObject& piece, SceneObject&) override { piece.SetActive(false); }
};

inline void RegisterFixture(ComponentRegistry& r) {
    r.Add<TestHint>("TestHint")
        .Field("Items", &TestHint::Items)
        .Field("Targets", &TestHint::Targets)
        .Field("Finger", &TestHint::Finger);
    r.Add<GroupHint>("GroupHint")
        .Field("Items", &GroupHint::Items)
        .Field("Targets", &GroupHint::Targets)
        .Field("Finger", &GroupHint::Finger);
    r.Add<TestMouse<ByName>>("TestMouse");
    r.Add<TestMouse<ByTagFromWherePicked>>("TagMouse");
    r.Add<GroupMouse>("GroupMouse");
}

inline const Vec3 Park = ByName.park;
inline const Vec3 Empty{0, -4.5f, 0};  // on no item and no target

struct DragLevel {
    explicit DragLevel(const char* scene = "Drag") {
        FixtureFlag = 0;
        Drops.clear();
        WinBobbles::Victory = 3;
        d = std::make_unique<SceneDriver>(scene,
                                          DriverOptions{.fixture = "framework", .extraComponents = RegisterFixture});
    }
    SceneObject& Item(const char* name) {
        for (SceneObject* o : d->All(name))
            if (o->Layer() == 13) return *o;
        throw std::runtime_error(name);
    }
    SceneObject& Target(const char* name) {
        for (SceneObject* o : d->All(name))
            if (o->Layer() == 9) return *o;
        throw std::runtime_error(name);
    }
    MoveItem& Move(const char* name) { return *Item(name).Get<MoveItem>(); }
    DragController& Mouse() { return *d->Find("Mouse")->Get<TestMouse<ByName>>(); }
    TestHint& Hint() { return *d->Find("Level")->Get<TestHint>(); }
    Vec3 FingerAt() { return d->Find("Finger")->Position(); }
    bool FingerOut() { return !PositionsEqual(FingerAt(), Park); }
    void WaitUntilHome(const char* name) {
        ASSERT_TRUE(d->RunUntil([&] { return PositionsEqual(Item(name).Position(), Move(name).StartPosition); }, 3));
    }
    int Clicks() {
        int n = 0;
        for (auto& p : d->audio.plays) n += d->world().Sounds().Name(p.clip) == "click";
        return n;
    }
    std::unique_ptr<SceneDriver> d;
};

}  // namespace lh::test
