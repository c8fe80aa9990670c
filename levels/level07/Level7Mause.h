#pragma once
// Level 7's pointer controller: the item that goes on, dropped on the fifth target, completes the
// pattern; any other drop sends it back to where it was cloned.

#include "Level7Global.h"
#include "Level7Spawn.h"
#include "framework/DragController.h"

namespace lh {

class Level7Mause : public LevelDragController<Level7Global> {
protected:
    // A pattern target that happens to bear an item's name is still no place to drop it: only the fifth
    // target completes the pattern.
    bool Accepts(SceneObject&, SceneObject& target) override { return Level7Spawn::DropTarget().Get() == &target; }
    void Dropped(SceneObject& item, SceneObject& target) override;
};

}  // namespace lh
