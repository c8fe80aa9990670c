#pragma once
// Level 5's pointer controller: a coloured figure dropped on an unfilled blank of its tag fills it, and
// its oyster closes and offers the next.

#include "Level5Global.h"
#include "framework/DragController.h"

namespace lh {

class Level5Mouse : public LevelDragController<Level5Global> {
protected:
    void Dropped(SceneObject& figure, SceneObject& blank) override;
};

}  // namespace lh
