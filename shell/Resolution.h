#pragma once
// Screen fitting: the scenes are laid out for 1920 x 1080. On a screen of other proportions the object's
// horizontal position is scaled once, by a factor from the screen's diagonal, so the layout spreads on
// wider screens and draws in on squarer ones.

#include "Component.h"

namespace lh {

class Resolution : public Component {
public:
    // Start step: x times Factor(screen width, screen height); y and z stay.
    void OnStart() override;
    // The horizontal factor for a screen of w x h pixels; exactly 1 for screens that count as 16:9.
    static float Factor(int w, int h);
};

}  // namespace lh
