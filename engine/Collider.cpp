/*
 * Tests points and circles against box and circle colliders in world space; a point is treated as
 * a circle of radius 0, and touching edges count as overlap.
 */
#include "Collider.h"

#include <algorithm>
#include <cmath>

#include "SceneObject.h"

namespace lh {

Vec2 Collider::WorldCenter() const {
    const SceneObject& o = Object();
    Vec3 s = o.WorldScale();
    Vec3 c = o.Position() + o.Rotation().Rotate({offset.x * s.x, offset.y * s.y, 0});
    return {c.x, c.y};
}

Vec2 Collider::ToLocal(Vec2 p) const {
    Vec2 c = WorldCenter();
    // Undoes the rotation but not the scale, so the result is in world units and the box has to
    // scale its half sides to match.
    Vec3 d = Object().Rotation().Inverse().Rotate({p.x - c.x, p.y - c.y, 0});
    return {d.x, d.y};
}

bool BoxCollider::ContainsPoint(Vec2 p) const { return OverlapsCircle(p, 0); }

bool BoxCollider::OverlapsCircle(Vec2 center, float r) const {
    Vec3 s = Object().WorldScale();
    float hx = std::abs(size.x * s.x) * 0.5f, hy = std::abs(size.y * s.y) * 0.5f;
    Vec2 d = ToLocal(center);
    // Clamping finds the box's nearest point: with half sides of 1, a centre at (3, 0.5) is
    // nearest to (1, 0.5), so it overlaps from radius 2.
    float nx = std::clamp(d.x, -hx, hx), ny = std::clamp(d.y, -hy, hy);
    float dx = d.x - nx, dy = d.y - ny;
    return dx * dx + dy * dy <= r * r;
}

float CircleCollider::WorldRadius() const {
    Vec3 s = Object().WorldScale();
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider::ContainsPoint(Vec2 p) const { return OverlapsCircle(p, 0); }

bool CircleCollider::OverlapsCircle(Vec2 center, float r) const {
    Vec2 c = WorldCenter();
    float dx = center.x - c.x, dy = center.y - c.y, sum = WorldRadius() + r;
    return dx * dx + dy * dy <= sum * sum;
}

}  // namespace lh
