#pragma once
// Keeps an object of level 11 still and at the chests' size: each time it becomes active its animator is
// switched off and it takes the world scale of the level's scale marker.

#include "Component.h"

namespace lh {

class DisableAnimation : public Component {
public:
    void OnActivate() override;
};

}  // namespace lh
