/*
 * Runs the level's own spawn function once per slot index and records each clone as that slot's
 * item.
 */
#include "SlotSpawner.h"

#include "QueueSpawn.h"
#include "SceneObject.h"

namespace lh {

void SlotSpawner::OnCreate() {
    // Set at creation, so start steps can already find the spawner through it.
    if (spawnerObject) *spawnerObject = &Object();
}

void SlotSpawner::OnStart() {
    if (!fill) return;
    for (int number = 0; number < SpawnPosition.Count(); ++number) (this->*fill)(number);
}

SceneObject* SlotSpawner::SpawnFrom(List<ObjectRef>& queue, int number) {
    SceneObject* clone = CloneNextInQueue(queue, SpawnPositionVector[number]->Position(), Quat{});
    if (clone) SpawnPosition[number] = clone;
    return clone;
}

}  // namespace lh
