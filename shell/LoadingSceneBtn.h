#pragma once
// A level-select button: its click loads the scene its authored NameScene names. The game's scene
// catalogue is data (assets/catalogue.json, World::Catalogue); NameScene is a place in it, authored by
// the scene's name (or by its number).

#include "Component.h"

namespace lh {

class LoadingSceneBtn : public Component {
public:
    int NameScene = 0;  // the scene's place in the catalogue: 0 the boot scene, 1 level select, 2 on the levels

    // Bound to the button's click in the scene file: loads the scene NameScene names.
    void LoadingScene();
};

}  // namespace lh
