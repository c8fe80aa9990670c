#include "SlotSpawner.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

SceneObject* SlotSpawner::SpawnFrom(List<ObjectRef>& queue, int number) {
    if (queue.Empty()) return nullptr;
    SceneObject* clone = GetWorld().Clone(*queue[0], SpawnPositionVector[number]->Position(), Quat{});
    SpawnPosition[number] = clone;
    queue.RemoveAt(0);
    return clone;
}

}  // namespace lh
