#pragma once
// Level 2's pointer controller: a piece shrinks to the size of its place while it is held, and a piece
// dropped on the place of its name fills it (the flag starts waving).

#include <string>

#include "Level2Global.h"
#include "Math.h"
#include "Ref.h"
#include "framework/DragController.h"

namespace lh {

class Level2Mouse : public LevelDragController<Level2Global> {
public:
    ObjectRef _normalScale;          // its world scale is the size of an ordinary piece while it is held
    ObjectRef _normalScaleWindows3;  // the same for "Window3"
    ObjectRef _normalScaleWindows1;  // the same for "Window1"

protected:
    void Picked(SceneObject& piece) override;
    void Dropped(SceneObject& piece, SceneObject& place) override;
    void Missed(SceneObject& piece) override;

private:
    Vec3 HeldScale(const std::string& piece) const;
    Vec3 _bigScale;  // the held piece's slot size, taken at the press
};

}  // namespace lh
