#pragma once
// Level 1's spawner: puts animals from the queue into the slots, and refills a slot on request.

#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

class Level1Spawn : public SlotSpawner {
public:
    ObjectRef _scale;  // its world scale is every spawned animal's local scale

    Level1Spawn();
    // Clones the queue's next animal into slot `number`; nothing when the queue is empty.
    void SpawnAnimal(int number);
};

}  // namespace lh
