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

protected:
    // Clones the queue's first template at slot `number`'s marker, without rotation and under the
    // template's name, makes the clone the slot's item and takes the template off the queue. Null, with
    // the slot unchanged, when the queue is empty (or its first entry is not set: that entry is still
    // taken off). The slot's earlier item stays in the scene as it is.
    SceneObject* SpawnFrom(List<ObjectRef>& queue, int number);
};

}  // namespace lh
