#pragma once
// Level 1's pointer controller: an animal dropped on the shadow of its name fills it.

#include "framework/DragController.h"

namespace lh {

class Level1Mouse : public DragController {
public:
    Level1Mouse();

protected:
    void Dropped(SceneObject& animal, SceneObject& shadow) override;
};

}  // namespace lh
