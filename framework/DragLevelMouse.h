#pragma once
// The data-only drag level's pointer controller, beside its DragLevel, whose authored facts it takes at
// its start step: an item dropped on a matching place is put away with the place's click, its slot is
// refilled and the victory counter drops by one.

#include "framework/DragController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class DragLevelMouse : public DragController {
public:
    DragLevelMouse();
    // Takes the level's facts, then the drag pattern's own start step (camera and masks).
    void OnStart() override;

protected:
    void Dropped(SceneObject& item, SceneObject& place) override;

private:
    LevelDefinition definition;  // the DragLevel's facts from the start step on
};

}  // namespace lh
