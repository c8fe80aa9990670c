#pragma once
// Level 3's spawner: clones the five shapes offered to each animal.

#include "Component.h"
#include "List.h"
#include "Ref.h"

namespace lh {

class Level3Spawn : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // the places of the five shapes
    List<ObjectRef> SpawnPosition;        // the shapes of this animal not yet wanted

    // Clones the first five shapes of the shuffled pool at their places.
    void StartGame();
};

}  // namespace lh
