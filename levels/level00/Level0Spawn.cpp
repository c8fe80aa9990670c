#include "Level0Spawn.h"

#include "Level0Global.h"
#include "SceneObject.h"

namespace lh {

// All creation steps have run, so the queue is already shuffled.
void Level0Spawn::OnStart() {
    for (int slot = 0; slot < SpawnPosition.Count(); ++slot) SpawnItem(slot);
}

void Level0Spawn::SpawnItem(int number) {
    if (SceneObject* item = SpawnFrom(Level0Global::AllItemStatic, number)) item->SetLocalScale(_scale->WorldScale());
}

}  // namespace lh
