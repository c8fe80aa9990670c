#pragma once
// Level 9's pointer controller: an item dropped on a place of its own tag is put away, and its slot is
// refilled.

#include "Level9Global.h"
#include "framework/DragController.h"

namespace lh {

class Level9Mouse : public LevelDragController<Level9Global> {
protected:
    void Dropped(SceneObject& item, SceneObject& place) override;
};

}  // namespace lh
