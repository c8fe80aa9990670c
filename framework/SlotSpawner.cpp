#include "SlotSpawner.h"

#include "QueueSpawn.h"
#include "SceneObject.h"

namespace lh {

SceneObject* SlotSpawner::SpawnFrom(List<ObjectRef>& queue, int number) {
    SceneObject* clone = CloneNextInQueue(queue, SpawnPositionVector[number]->Position(), Quat{});
    if (clone) SpawnPosition[number] = clone;
    return clone;
}

}  // namespace lh
