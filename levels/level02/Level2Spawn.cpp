#include "Level2Spawn.h"

#include "Level2Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

// All creation steps have run, so the queue is already shuffled. There is one slot per piece and no
// refill, so the queue is empty afterwards.
void Level2Spawn::OnStart() {
    SpawnPosition = List<ObjectRef>();
    List<ObjectRef>& queue = Level2Global::AllItemStatic;
    for (const ObjectRef& slot : SpawnPositionVector) {
        SceneObject& piece = *queue[0];
        SceneObject* clone = GetWorld().Clone(piece, slot->Position(), Quat{});
        clone->SetName(piece.Name());  // names are match keys
        clone->SetLocalScale(SlotScale(piece.Name()));
        SpawnPosition.Add(clone);
        queue.RemoveAt(0);
    }
}

Vec3 Level2Spawn::SlotScale(const std::string& piece) const {
    if (piece == Level2Global::Window3) return _scaleWindows3->WorldScale();
    if (piece == Level2Global::Window1) return _scaleWindows1->WorldScale();
    return _scale->WorldScale();
}

}  // namespace lh
