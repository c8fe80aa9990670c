#pragma once
// The data-only drag level's spawner, beside its DragLevel: at the start it fills every slot from the
// shuffled queue; a slot whose item was put away is refilled while the queue lasts.

#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

class DragLevelSpawn : public SlotSpawner {
public:
    ObjectRef _scale;  // its world scale is every spawned item's local scale

    DragLevelSpawn();
    // Puts the queue's next item into slot `number`; nothing when the queue is empty.
    void SpawnItem(int number);
};

}  // namespace lh
