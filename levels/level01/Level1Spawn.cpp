/*
 * Passes SpawnAnimal and the static Level1Spawn reference to the base spawner, and gives each
 * spawned animal the marker's world scale.
 */
#include "Level1Spawn.h"

#include "Level1Global.h"
#include "SceneObject.h"

namespace lh {

Level1Spawn::Level1Spawn() : SlotSpawner(&Level1Spawn::SpawnAnimal, &Level1Global::Level1Spawn) {}

void Level1Spawn::SpawnAnimal(int number) {
    if (SceneObject* animal = SpawnFrom(Level1Global::AllAimalsStatic, number))
        animal->SetLocalScale(_scale->WorldScale());
}

}  // namespace lh
