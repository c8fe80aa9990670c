#pragma once
// Level 4's spawner: puts the next animals of the queue at the three places, and refills a place once
// its animal has been dropped in its zone.

#include <string>

#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

// SpawnPositionVector holds the place markers (places 0, 1 and 2 are used), SpawnPosition the animal
// last put at each place.
class Level4Spawn : public SlotSpawner {
public:
    ObjectRef _scale;  // its world scale is every animal's scale

    static constexpr int Places = 3;

    Level4Spawn();
    void OnStart() override;
    // Clones the queue's next animal at place `number`; nothing when the queue is empty.
    void SpawnAnimal(int number);
    // Refills every place whose animal bears this name.
    void SearchFreeSpace(const std::string& nameAnimal);
};

}  // namespace lh
