#pragma once
// Test kit for the drag levels: a SceneDriver on a level's scene that knows, from the level's
// definition, its slots and its targets, how items are matched and where the finger parks.
//
//   LevelDriver l(Level1);  // const LevelShape Level1 = ShapeOf<Level1Global, Level1Spawn>(...)
//   LevelDriver l(DataShape("Level0Template", "Level0"));  // a level of data only
//   l.PutAway(0);

#include <functional>
#include <string>
#include <vector>

#include "List.h"
#include "Ref.h"
#include "SceneDriver.h"
#include "framework/LevelDefinition.h"

namespace lh::test {

// What the driver knows of a level besides its definition: the scene, and where the level lists the
// items waiting in their slots and the targets.
struct LevelShape {
    std::string scene;
    std::function<LevelDefinition(World&)> definition;  // read from the loaded level
    std::function<List<ObjectRef>&(World&)> slots;
    std::function<List<ObjectRef>&(World&)> targets;
};

// A definition written in C++, a constant of the level.
inline std::function<LevelDefinition(World&)> DefinitionIs(const LevelDefinition& definition) {
    return [&definition](World&) { return definition; };
}

// The list `member` of the `Owner` component on the active object named `object`, read afresh from the
// world at every call.
template <class Owner>
std::function<List<ObjectRef>&(World&)> ListOn(std::string object, List<ObjectRef> Owner::*member) {
    return [object = std::move(object), member](World& w) -> List<ObjectRef>& {
        return w.FindActive(object)->template Get<Owner>()->*member;
    };
}

// The shape of a level whose controller (with its `Definition` and its targets) and spawner (with its
// slots) sit on the object named `controllerObject`.
template <class Controller, class Spawner>
LevelShape ShapeOf(std::string scene, std::string controllerObject, List<ObjectRef> Controller::*targets,
                   List<ObjectRef> Spawner::*slots) {
    return {std::move(scene), DefinitionIs(Controller::Definition), ListOn(controllerObject, slots),
            ListOn(controllerObject, targets)};
}

// The shape of a data-only drag level: its DragLevel and DragLevelSpawn sit on `controllerObject`, and
// its definition is what the scene authors.
LevelShape DataShape(std::string scene, std::string controllerObject);

// The names of the list's entries, in list order.
std::vector<std::string> Names(const List<ObjectRef>& list);

// A drop that must miss, for a table of cases: the item is picked up at once or once its slide-in has
// ended, and let go where `dropAt` says, from the level as the test arranged it.
template <class Level>
struct MissedDrop {
    const char* name;
    bool waitForSlide;
    std::function<Vec3(Level&, SceneObject&)> dropAt;
};

// One run of the hint finger, from the frame it left the park position to the last frame before it
// was parked again.
struct FingerRun {
    bool shown = false;  // false when no run came within the time given
    double shownAt = 0;  // game time of the first frame off the park position
    Vec3 first;          // where the finger stood in that frame
    Vec3 last;           // where it stood in the last frame before it was parked
};

class LevelDriver {
public:
    // Loads the shape's scene, or `scene` when it is given (a fixture variant of the level).
    explicit LevelDriver(const LevelShape& shape, DriverOptions options = {}, const std::string& scene = "");

    // The item in slot i now (null for an empty entry); slots are read afresh at every call.
    SceneObject* Slot(int i);
    int Slots();
    // The first target that matches `item` by the level's key, in list order; null when none does.
    SceneObject* TargetOf(const SceneObject& item);
    // The first target that does not match `item`; null when every target matches.
    SceneObject* TargetNotOf(const SceneObject& item);

    // Steps until the item's slide-in has ended (it stands at its MoveItem home), at most `seconds`.
    bool WaitUntilHome(SceneObject& item, double seconds = 6);
    // Waits until slot i's item is home, then drags it onto `to` (world point).
    void DragSlot(int i, Vec3 to);
    // Waits until slot i's item is home, then drags it onto its target.
    void PutAway(int i);
    // A press and a release at a world point, in two frames.
    void Tap(Vec3 at) { d.Tap(at); }
    // Taps at points all over the screen, drawn from `seed`, until the victory counter is 0 or the game
    // time reaches `seconds`; `afterEachTap` runs after every tap, and a fatal failure in it ends the taps.
    void TapEverywhereUntilWon(uint64_t seed, double seconds, const std::function<void()>& afterEachTap);

    Vec3 FingerAt();
    bool FingerParked();
    // Steps until the finger leaves the park position (at most `seconds`), then until it is parked again.
    FingerRun RunFinger(double seconds = 10);
    // Steps until the finger, now on a run, stands at `park` (the level's park position when not given),
    // and returns where it stood in the last frame before. A run that has not ended after MaxFingerRun
    // seconds fails the test.
    Vec3 LastBeforePark(Vec3 park);
    Vec3 LastBeforePark() { return LastBeforePark(Definition().park); }
    // Steps `frames` frames; the first one in which the finger stands off `park` fails the test.
    void ExpectFingerStaysAt(Vec3 park, int frames);
    void ExpectFingerStaysParked(int frames) { ExpectFingerStaysAt(Definition().park, frames); }
    // The level's definition as its scene runs it.
    LevelDefinition Definition() { return shape.definition(d.world()); }
    // Clicks of a correct move heard so far: the scene's click at the click volume.
    int Clicks();

    const LevelShape shape;
    SceneDriver d;
};

}  // namespace lh::test
