#pragma once
// Level 1's spawner: puts animals from the queue into the slots, and refills a slot on request.

#include "List.h"
#include "Ref.h"
#include "Component.h"

namespace lh {

class Level1Spawn : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // slot markers: slot i is at entry i's position
    List<ObjectRef> SpawnPosition;        // the current animal of each slot; its length is the slot count
    ObjectRef _scale;                     // its world scale is every spawned animal's local scale

    void OnCreate() override;
    void OnStart() override;
    // Clones the queue's next animal into slot `number`; nothing when the queue is empty.
    void SpawnAnimal(int number);
};

}  // namespace lh
