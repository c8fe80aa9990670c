#pragma once
// Screen fitting: the scenes are laid out for 1920 x 1080. On a screen of other proportions the object's
// horizontal position is scaled by a factor from the screen's diagonal, so the layout spreads on wider
// screens and draws in on squarer ones. The fit follows the screen: when its size changes (a device
// turned, a window resized), the object is fitted again from where the layout put it.

#include "Component.h"

namespace lh {

class Resolution : public Component {
public:
    // Start step: x times Factor(screen width, screen height); y and z stay.
    void OnStart() override;
    // Frame step: once the screen's size differs from the one of the last fit, x becomes the layout's x
    // times the new size's factor.
    void OnFrame() override;
    // The horizontal factor for a screen of w x h pixels; exactly 1 for screens that count as 16:9.
    static float Factor(int w, int h);

private:
    void Fit();

    float layoutX = 0;  // x as the scene file placed it
    int fittedWidth = 0, fittedHeight = 0;
};

}  // namespace lh
