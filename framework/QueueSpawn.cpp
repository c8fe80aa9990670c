/*
 * Clones the front entry of a spawn queue and takes that entry off the list.
 */
#include "QueueSpawn.h"

#include "SceneObject.h"
#include "Spawning.h"

namespace lh {

SceneObject* CloneNextInQueue(List<ObjectRef>& queue, Vec3 position, Quat rotation, SceneObject* parent) {
    if (queue.Empty()) return nullptr;
    SceneObject* original = queue[0].Get();
    SceneObject* clone = original ? &CloneNamed(*original, position, rotation, parent) : nullptr;
    // Removed even when its object is gone, so null can also come from a queue that still has
    // entries.
    queue.RemoveAt(0);
    return clone;
}

}  // namespace lh
