/*
 * Fills a slot from the queue of the DragLevel on the same object.
 */
#include "DragLevelSpawn.h"

#include "DragLevel.h"
#include "SceneObject.h"

namespace lh {

DragLevelSpawn::DragLevelSpawn() : SlotSpawner(&DragLevelSpawn::SpawnItem) {}

// A drop calls this before the dropped item is switched off.
void DragLevelSpawn::SpawnItem(int number) {
    DragLevel* level = Object().Get<DragLevel>();
    if (!level) return;
    if (SceneObject* item = SpawnFrom(level->Queue(), number)) item->SetLocalScale(_scale->WorldScale());
}

}  // namespace lh
