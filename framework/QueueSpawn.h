#pragma once
// Taking the next template off a level's queue and putting it on screen, as the spawners and offers of
// the levels do.

#include "List.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class SceneObject;

// Clones the front template of `queue` at the world `position` (under `parent` when given), gives the
// clone exactly the template's name, since names are match keys, and takes the template off the queue.
// Nothing happens and null comes back when the queue is empty.
SceneObject* CloneNextInQueue(List<ObjectRef>& queue, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

}  // namespace lh
