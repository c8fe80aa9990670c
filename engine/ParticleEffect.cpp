/*
 * Fills a burst of particles once at start, then ages and moves them each frame until none is live
 * and the object is destroyed. Dead particles stay in the vector; age reaching life marks them for
 * updating, counting and drawing alike.
 */
#include "ParticleEffect.h"

#include <cmath>

#include "SceneObject.h"
#include "World.h"

namespace lh {

void ParticleEffect::OnStart() {
    Random& rng = GetWorld().EffectsRng();
    Vec3 origin = Object().Position();
    particles.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (auto& p : particles) {
        // With the defaults, 90 plus or minus 180 spans -90 to 270 degrees, a full circle,
        // converted to radians.
        float angle = (direction + rng.Range(-spread * 0.5f, spread * 0.5f)) * 0.0174532925f;
        float v = rng.Range(speed.x, speed.y);
        p.position = {origin.x, origin.y};
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.life = rng.Range(lifetime.x, lifetime.y);
        p.size = rng.Range(size.x, size.y);
        p.spin = rng.Range(-180.0f, 180.0f);
        // The integer Range excludes its upper end, so the index stays within colors.
        p.color = colors.empty() ? Color{} : colors[static_cast<size_t>(rng.Range(0, static_cast<int>(colors.size())))];
    }
}

void ParticleEffect::OnFrame() {
    float dt = static_cast<float>(GetWorld().DeltaTime());
    for (auto& p : particles) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    // A count of zero or less ends here on the first frame.
    if (Alive() == 0) GetWorld().Destroy(Object());
}

int ParticleEffect::Alive() const {
    int n = 0;
    for (auto& p : particles) n += p.age < p.life;
    return n;
}

void ParticleEffect::AppendDrawItems(const World&, std::vector<DrawItem>& out) const {
    if (!sprite) return;
    for (auto& p : particles) {
        // This also keeps a zero life out of the division below.
        if (p.age >= p.life) continue;
        Color c = p.color;
        c.a *= 1.0f - p.age / p.life;  // fade out over the particle's life
        out.push_back({sprite, p.position, {p.size, p.size}, p.spin * p.age, c, false});
    }
}

}  // namespace lh
