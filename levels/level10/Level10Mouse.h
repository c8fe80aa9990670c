#pragma once
// Level 10's pointer controller: a copy dropped on a place of its size tag shows the place's picture of
// the same name and is put away; any other drop sends it back to where it was picked up.

#include "Level10Global.h"
#include "framework/DragController.h"

namespace lh {

class Level10Mouse : public LevelDragController<Level10Global> {
protected:
    void Dropped(SceneObject& copy, SceneObject& place) override;
};

}  // namespace lh
