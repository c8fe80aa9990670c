#pragma once
// Level 9's spawner: puts items from the pool into the empty slots, and refills the first three slots
// once their items are placed.

#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

class Level9Spawn : public SlotSpawner {
public:
    static int Next;
    ObjectRef _scale;  // its world scale is every spawned item's local scale

    // Only these first slots are ever refilled, so the scene must have at least this many.
    static constexpr int RefilledSlots = 3;

    Level9Spawn();
    void OnStart() override;
    // Clones the pool's next item into slot `number`; nothing when the pool is empty.
    void SpawnItem(int number);
    // Refills every slot among the first three whose item is no longer active, while the pool lasts.
    void SearchFreePlace();
};

}  // namespace lh
