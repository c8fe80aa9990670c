#include "Level2Spawn.h"

#include "Level2Global.h"
#include "SceneObject.h"

namespace lh {

// All creation steps have run, so the queue is already shuffled. There is one slot per piece and no
// refill, so the queue is empty afterwards.
void Level2Spawn::OnStart() {
    SpawnPosition = List<ObjectRef>();
    for (int slot = 0; slot < SpawnPositionVector.Count(); ++slot) {
        SpawnPosition.Add(ObjectRef());
        if (SceneObject* piece = SpawnFrom(Level2Global::AllItemStatic, slot))
            piece->SetLocalScale(SlotScale(piece->Name()));
    }
}

Vec3 Level2Spawn::SlotScale(const std::string& piece) const {
    if (piece == Level2Global::Window3) return _scaleWindows3->WorldScale();
    if (piece == Level2Global::Window1) return _scaleWindows1->WorldScale();
    return _scale->WorldScale();
}

}  // namespace lh
