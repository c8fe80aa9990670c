#include "Level1Spawn.h"

#include "Level1Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

void Level1Spawn::OnCreate() { Level1Global::Level1Spawn = &Object(); }

// All creation steps have run, so the queue is already shuffled.
void Level1Spawn::OnStart() {
    for (int i = 0; i < SpawnPosition.Count(); ++i) SpawnAnimal(i);
}

void Level1Spawn::SpawnAnimal(int number) {
    List<ObjectRef>& queue = Level1Global::AllAimalsStatic;
    if (queue.Empty()) return;
    SceneObject& animal = *queue[0];
    SceneObject* clone = GetWorld().Clone(animal, SpawnPositionVector[number]->Position(), Quat{});
    clone->SetLocalScale(_scale->WorldScale());
    clone->SetName(animal.Name());  // names are match keys
    SpawnPosition[number] = clone;
    queue.RemoveAt(0);
}

}  // namespace lh
