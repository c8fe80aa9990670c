#pragma once
// Steady motion of its own with a gentle sideways sway: what makes a bubble rise by itself.

#include "Component.h"
#include "Math.h"

namespace lh {

class Drift : public Component {
public:
    Vec2 velocity{0, 1};      // world units a second
    float swayAmplitude = 0;  // world units
    float swayPeriod = 2;     // seconds for one sway back and forth

    void OnStart() override;
    void OnFrame() override;

private:
    float Sway() const;

    float phase = 0;
    float age = 0;
    // The sway at the end of the last frame, for the period it was worked out with.
    float sway = 0;
    float swayPeriodKnown = 0;
    bool swayKnown = false;
};

}  // namespace lh
