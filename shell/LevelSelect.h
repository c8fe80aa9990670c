#pragma once
// Level select's buttons, made from the scene catalogue: at its creation step one button per catalogue
// level is cloned from the `Button` template into its cell of the grid, showing the level's picture and
// loading its scene. Each button is an object of its own, named "Level<n>Button", that a child object
// can be attached to.

#include "Component.h"
#include "Ref.h"

namespace lh {

class LevelSelect : public Component {
public:
    ObjectRef Button;  // the template of one button: an Image, a Button and a LoadingSceneBtn

    void OnCreate() override;
};

}  // namespace lh
