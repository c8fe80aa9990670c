#pragma once
// Gives a bubble of the victory show one of several coloured pictures, chosen by where it was made, so a
// stream of bubbles comes in mixed colours without drawing another random number.

#include <vector>

#include "Assets.h"
#include "Component.h"

namespace lh {

class BubbleColour : public Component {
public:
    std::vector<SpriteId> Pictures;  // the coloured bubbles to choose from

    // Creation step: the bubble's sprite becomes the picture of its band of x.
    void OnCreate() override;
};

}  // namespace lh
