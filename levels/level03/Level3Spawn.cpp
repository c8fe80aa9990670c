#include "Level3Spawn.h"

#include "Level3Global.h"
#include "SceneObject.h"
#include "framework/Spawning.h"

namespace lh {

// The clones bear exactly their templates' names: a drop is matched by name.
void Level3Spawn::StartGame() {
    SpawnPosition = List<ObjectRef>();
    for (int i = 0; i < Level3Global::Shapes; ++i) {
        SceneObject& clone = CloneNamed(*Level3Global::AllItemStatic[i], SpawnPositionVector[i]->Position());
        SpawnPosition.Add(&clone);
    }
}

}  // namespace lh
