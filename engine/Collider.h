#pragma once
// Box and circle colliders for the two 2D queries and for press handlers, in world space: offset, size,
// world scale and z rotation applied.

#include "Component.h"
#include "Math.h"

namespace lh {

class Collider : public Component {
public:
    bool enabled = true;
    Vec2 offset;

    virtual bool ContainsPoint(Vec2 p) const = 0;
    virtual bool OverlapsCircle(Vec2 center, float radius) const = 0;

protected:
    // The point in the collider's own frame (unrotated, unscaled, relative to its centre).
    Vec2 ToLocal(Vec2 p) const;
    Vec2 WorldCenter() const;
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};
    bool ContainsPoint(Vec2 p) const override;
    bool OverlapsCircle(Vec2 center, float radius) const override;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    bool ContainsPoint(Vec2 p) const override;
    bool OverlapsCircle(Vec2 center, float r) const override;
    float WorldRadius() const;
};

}  // namespace lh
