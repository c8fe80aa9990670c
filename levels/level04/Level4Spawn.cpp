/*
 * Fills the three places from the shared queue at the start and refills them by name after a drop.
 * The constructor passes on the static reference through which the pointer controller reaches this
 * spawner.
 */
#include "Level4Spawn.h"

#include "Level4Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

Level4Spawn::Level4Spawn() : SlotSpawner(&Level4Global::_level4Spawn) {}

// All creation steps have run, so the queue is already shuffled.
void Level4Spawn::OnStart() {
    for (int number = 0; number < Places; ++number) SpawnAnimal(number);
}

void Level4Spawn::SpawnAnimal(int number) {
    if (SceneObject* animal = SpawnFrom(Level4Global::AllAimalsStatic, number))
        animal->SetLocalScale(_scale->WorldScale());
}

void Level4Spawn::SearchFreeSpace(const std::string& nameAnimal) {
    for (int number = 0; number < Places; ++number) {
        // The entry still refers to the dropped animal, which stays active until its glide ends.
        SceneObject* animal = SpawnPosition[number].Get();
        if (animal && animal->Name() == nameAnimal) SpawnAnimal(number);
    }
}

}  // namespace lh
