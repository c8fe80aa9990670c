#pragma once
// A burst of small sprites thrown out from the object; the object removes itself when the burst is over.

#include <vector>

#include "Assets.h"
#include "Component.h"
#include "Drawable.h"
#include "Math.h"

namespace lh {

class ParticleEffect : public Component, public Drawable {
public:
    SpriteId sprite;
    int count = 20;
    Vec2 lifetime{0.6f, 1.2f};  // seconds, smallest and largest
    Vec2 speed{1.0f, 3.0f};     // world units a second
    Vec2 size{0.1f, 0.25f};     // world units
    float gravity = -2.0f;      // world units a second squared, along y
    float spread = 360.0f;      // degrees around `direction`
    float direction = 90.0f;    // degrees, 90 is up
    std::vector<Color> colors{Color{}};
    int sortingOrder = 20;

    void OnStart() override;
    void OnFrame() override;
    void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const override;
    int SortingOrder() const override { return sortingOrder; }
    const Component& AsComponent() const override { return *this; }
    int Alive() const;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, size = 0.1f, spin = 0;
        Color color;
    };
    std::vector<Particle> particles;
};

}  // namespace lh
