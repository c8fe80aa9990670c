#include "Drift.h"

#include <cmath>

#include "SceneObject.h"
#include "World.h"

namespace lh {

void Drift::OnStart() { phase = GetWorld().EffectsRng().Range(0.0f, 6.2831853f); }

void Drift::OnFrame() {
    float dt = static_cast<float>(GetWorld().DeltaTime());
    float before = std::sin(phase + age * 6.2831853f / swayPeriod);
    age += dt;
    float after = std::sin(phase + age * 6.2831853f / swayPeriod);
    Vec3 p = Object().LocalPosition();
    // Moves by the change of the sway, so other motion of the object is kept.
    Object().SetLocalPosition({p.x + velocity.x * dt + swayAmplitude * (after - before), p.y + velocity.y * dt, p.z});
}

}  // namespace lh
