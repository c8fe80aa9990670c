#pragma once
// Level 3's pointer controller: the wanted shape dropped on the animal in the middle is taken; anything
// else goes back to where it was cloned.

#include "Level3Global.h"
#include "framework/DragController.h"

namespace lh {

class Level3Mouse : public LevelDragController<Level3Global> {
protected:
    void Dropped(SceneObject& shape, SceneObject& animal) override;
};

}  // namespace lh
