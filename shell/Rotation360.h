#pragma once
// A slow, endless spin of a decoration about the world's z axis.

#include "Component.h"
#include "Routine.h"

namespace lh {

class Rotation360 : public Component {
public:
    // Start step: starts Spin, which runs until the object goes with its scene.
    void OnStart() override;

private:
    Routine Spin();
};

}  // namespace lh
