#pragma once
// Level 6's pointer controller: a star dropped on a chest of its tag shows a small copy at the chest's
// next slot point and its slot is refilled; a full chest, like any miss, sends the star back.

#include "Level6Global.h"
#include "framework/DragController.h"

namespace lh {

class Level6Mouse : public LevelDragController<Level6Global> {
protected:
    // A chest with no slot point left refuses the star.
    bool Accepts(SceneObject& star, SceneObject& chest) override;
    void Dropped(SceneObject& star, SceneObject& chest) override;
    void Missed(SceneObject& star) override;
};

}  // namespace lh
