#include "Level3Spawn.h"

#include "Level3Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

// The clones bear exactly their templates' names: a drop is matched by name.
void Level3Spawn::StartGame() {
    SpawnPosition = List<ObjectRef>();
    for (int i = 0; i < Level3Global::Shapes; ++i) {
        const SceneObject& shape = *Level3Global::AllItemStatic[i];
        SceneObject* clone = GetWorld().Clone(shape, SpawnPositionVector[i]->Position(), Quat{});
        clone->SetName(shape.Name());
        SpawnPosition.Add(clone);
    }
}

}  // namespace lh
