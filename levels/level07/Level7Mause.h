#pragma once
// Level 7's pointer controller: the item that goes on, dropped on the fifth target, completes the
// pattern; any other drop sends it back to where it was cloned.

#include "Level7Global.h"
#include "framework/DragController.h"

namespace lh {

class Level7Mause : public LevelDragController<Level7Global> {
protected:
    bool Accepts(SceneObject& item, SceneObject& target) override;
    void Dropped(SceneObject& item, SceneObject& target) override;
};

}  // namespace lh
