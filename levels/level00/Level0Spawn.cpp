/*
 * Hands its own refill method to the base spawner and sizes each spawned item by the marker's
 * world scale.
 */
#include "Level0Spawn.h"

#include "Level0Global.h"
#include "SceneObject.h"

namespace lh {

Level0Spawn::Level0Spawn() : SlotSpawner(&Level0Spawn::SpawnItem) {}

void Level0Spawn::SpawnItem(int number) {
    if (SceneObject* item = SpawnFrom(Level0Global::AllItemStatic, number)) item->SetLocalScale(_scale->WorldScale());
}

}  // namespace lh
