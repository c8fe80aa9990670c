#pragma once
// The template level's pointer controller, on the level's object: an item dropped on a place of its tag
// is put away with a click, and its slot is refilled.

#include "Level0Global.h"
#include "framework/DragController.h"

namespace lh {

class Level0Mouse : public LevelDragController<Level0Global> {
protected:
    void Dropped(SceneObject& item, SceneObject& place) override;
};

}  // namespace lh
