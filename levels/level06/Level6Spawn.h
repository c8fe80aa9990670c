#pragma once
// Level 6's spawner: fills every slot from the star pool at the start, and refills the first emptied
// slot among the first five after each placement.

#include "Component.h"
#include "List.h"
#include "Ref.h"

namespace lh {

class Level6Spawn : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // the slot markers, at depth 0
    List<ObjectRef> SpawnPosition;        // the star in each slot; its length is the slot count

    // Only the first slots are ever refilled.
    static constexpr int RefilledSlots = 5;

    void OnCreate() override;
    void OnStart() override;
    // Clones the pool's next star into slot `number`; nothing when the pool is empty.
    void SpawnStars(int number);
    // Refills the first slot among the first five whose star is no longer active.
    void SearchFreeSpace();
};

}  // namespace lh
