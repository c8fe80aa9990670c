#include "Level1Spawn.h"

#include "Level1Global.h"
#include "SceneObject.h"

namespace lh {

void Level1Spawn::OnCreate() {
    Level1Global::Level1Spawn = &Object();
}

// All creation steps have run, so the queue is already shuffled.
void Level1Spawn::OnStart() {
    for (int i = 0; i < SpawnPosition.Count(); ++i) SpawnAnimal(i);
}

void Level1Spawn::SpawnAnimal(int number) {
    if (SceneObject* animal = SpawnFrom(Level1Global::AllAimalsStatic, number))
        animal->SetLocalScale(_scale->WorldScale());
}

}  // namespace lh
