#pragma once
// The spawner of the levels whose items wait in slots: slot i stands at the position of marker i and
// holds its current item, cloned from the front of the level's queue.

#include "Component.h"
#include "List.h"
#include "Ref.h"

namespace lh {

class SlotSpawner : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // slot markers: slot i is at entry i's position
    List<ObjectRef> SpawnPosition;        // the current item of each slot; its length is the slot count

    // Creation step: names the spawner's object in the level's static field, where the level keeps one.
    void OnCreate() override;
    // Start step, for a spawner that fills every slot at the start: spawns into each slot in order. All
    // creation steps have run, so the queue is already shuffled.
    void OnStart() override;

protected:
    // `fill`: the level's own spawn into one slot (its SpawnAnimal, SpawnStars, ...), which the start step
    // calls for every slot; a level that fills its slots otherwise overrides the start step. `spawnerObject`:
    // the level's static field that names the object carrying the spawner, where the level keeps one.
    template <class S>
    explicit SlotSpawner(void (S::*fill)(int), ObjectRef* spawnerObject = nullptr)
        : spawnerObject(spawnerObject), fill(static_cast<void (SlotSpawner::*)(int)>(fill)) {}
    explicit SlotSpawner(ObjectRef* spawnerObject = nullptr) : spawnerObject(spawnerObject) {}

    // Clones the queue's first template at slot `number`'s marker, without rotation and under the
    // template's name, makes the clone the slot's item and takes the template off the queue. Null, with
    // the slot unchanged, when the queue is empty (or its first entry is not set: that entry is still
    // taken off). The slot's earlier item stays in the scene as it is.
    SceneObject* SpawnFrom(List<ObjectRef>& queue, int number);

private:
    ObjectRef* spawnerObject = nullptr;
    void (SlotSpawner::*fill)(int) = nullptr;
};

}  // namespace lh
