#pragma once
// Level 8's pointer controller: a piece dropped on its own place snaps there and stays; the animal
// counts its pieces down.

#include "framework/DragController.h"

namespace lh {

class Level8Mause : public DragController {
public:
    Level8Mause();

protected:
    void Picked(SceneObject& piece) override;
    void Dropped(SceneObject& piece, SceneObject& place) override;
    void Missed(SceneObject& piece) override;
};

}  // namespace lh
