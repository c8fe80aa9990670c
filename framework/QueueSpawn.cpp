#include "QueueSpawn.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

SceneObject* CloneNextInQueue(World& world, List<ObjectRef>& queue, Vec3 position, Quat rotation,
                              SceneObject* parent) {
    if (queue.Empty()) return nullptr;
    SceneObject* original = queue[0].Get();
    SceneObject* clone = original ? world.Clone(*original, position, rotation, parent) : nullptr;
    if (clone) clone->SetName(original->Name());
    queue.RemoveAt(0);
    return clone;
}

}  // namespace lh
