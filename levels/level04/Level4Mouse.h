#pragma once
// Level 4's pointer controller: an animal dropped on a zone of its kind glides into the slot of its
// name there, and its place is refilled at once.

#include "Level4Global.h"
#include "Ref.h"
#include "framework/DragController.h"

namespace lh {

class Level4Mouse : public LevelDragController<Level4Global> {
protected:
    void Dropped(SceneObject& animal, SceneObject& zone) override;

private:
    Routine MoveAnimal(ObjectRef item, ObjectRef animal);
};

}  // namespace lh
