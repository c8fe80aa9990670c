#pragma once
// Level 6's spawner: fills every slot from the star pool at the start, and refills the first emptied
// slot among the first five after each placement.

#include "framework/SlotSpawner.h"

namespace lh {

// SpawnPositionVector holds the slot markers, at depth 0; SpawnPosition the star in each slot, its
// length the slot count.
class Level6Spawn : public SlotSpawner {
public:
    // Only the first slots are ever refilled.
    static constexpr int RefilledSlots = 5;

    Level6Spawn();
    // Clones the pool's next star into slot `number`; nothing when the pool is empty.
    void SpawnStars(int number);
    // Refills the first slot among the first five whose star is no longer active.
    void SearchFreeSpace();
};

}  // namespace lh
