#pragma once
// The template level's spawner: at the start it fills every slot from the shuffled queue; a slot whose
// item was put away is refilled while the queue lasts.

#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

class Level0Spawn : public SlotSpawner {
public:
    ObjectRef _scale;  // its world scale is every spawned item's local scale

    Level0Spawn();
    // Puts the queue's next item into slot `number`; nothing when the queue is empty.
    void SpawnItem(int number);
};

}  // namespace lh
