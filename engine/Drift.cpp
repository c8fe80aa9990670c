#include "Drift.h"

#include <cmath>

#include "SceneObject.h"
#include "World.h"

namespace lh {

void Drift::OnStart() {
    phase = GetWorld().EffectsRng().Range(0.0f, 6.2831853f);
    swayKnown = false;
}

float Drift::Sway() const { return std::sin(phase + age * 6.2831853f / swayPeriod); }

void Drift::OnFrame() {
    float dt = static_cast<float>(GetWorld().DeltaTime());
    // The sway where the last frame left it is the one it worked out then (the same sum of the same
    // numbers), so each frame works out one sine, not two.
    float before = swayKnown && swayPeriodKnown == swayPeriod ? sway : Sway();
    age += dt;
    float after = Sway();
    sway = after;
    swayPeriodKnown = swayPeriod;
    swayKnown = true;
    Vec3 p = Object().LocalPosition();
    // Moves by the change of the sway, so other motion of the object is kept.
    Object().SetLocalPosition({p.x + velocity.x * dt + swayAmplitude * (after - before), p.y + velocity.y * dt, p.z});
}

}  // namespace lh
