#pragma once
// A target of level 12: remembers its own size, which its call animation changes and a landing figure
// takes on.

#include "Component.h"
#include "Math.h"

namespace lh {

class Level12Item : public Component {
public:
    Vec2 _scale;  // the local x and y scale at the start step, before any animation

    void OnStart() override;
};

}  // namespace lh
