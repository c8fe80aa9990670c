#pragma once
// Level 1's pointer controller: an animal dropped on the shadow of its name fills it.

#include "Level1Global.h"
#include "framework/DragController.h"

namespace lh {

class Level1Mouse : public LevelDragController<Level1Global> {
protected:
    void Dropped(SceneObject& animal, SceneObject& shadow) override;
};

}  // namespace lh
