#pragma once
// Level 7's pointer controller: the item that goes on, dropped on the fifth target, completes the
// pattern; any other drop sends it back to where it was cloned.

#include "framework/DragController.h"

namespace lh {

class Level7Mause : public DragController {
public:
    Level7Mause();

protected:
    bool Accepts(SceneObject& item, SceneObject& target) override;
    void Dropped(SceneObject& item, SceneObject& target) override;
};

}  // namespace lh
