#pragma once
// For the levels' layouts: what a child presses and where a child drops must be big enough for a small
// finger and must not overlap, or one target would hide another.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Collider.h"
#include "SceneObject.h"

namespace lh::test {

struct TargetBox {
    float left, bottom, right, top;
};

// The world box of the object's enabled collider (the layouts do not rotate their targets).
inline TargetBox BoxOf(const SceneObject& o) {
    Vec3 p = o.Position(), s = o.WorldScale();
    if (auto* circle = o.Get<CircleCollider>()) {
        float r = circle->WorldRadius();
        Vec2 c{p.x + circle->offset.x * std::fabs(s.x), p.y + circle->offset.y * std::fabs(s.y)};
        return {c.x - r, c.y - r, c.x + r, c.y + r};
    }
    auto* box = o.Get<BoxCollider>();
    if (!box) return {p.x, p.y, p.x, p.y};
    float hw = box->size.x * std::fabs(s.x) / 2, hh = box->size.y * std::fabs(s.y) / 2;
    Vec2 c{p.x + box->offset.x * std::fabs(s.x), p.y + box->offset.y * std::fabs(s.y)};
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// Each target is at least `least` world units across both ways, and no two of them overlap.
inline void ExpectTouchable(const std::vector<SceneObject*>& targets, float least = 1.2f) {
    for (size_t i = 0; i < targets.size(); ++i) {
        TargetBox a = BoxOf(*targets[i]);
        EXPECT_GE(a.right - a.left, least) << targets[i]->Name();
        EXPECT_GE(a.top - a.bottom, least) << targets[i]->Name();
        for (size_t j = i + 1; j < targets.size(); ++j) {
            TargetBox b = BoxOf(*targets[j]);
            bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << targets[i]->Name() << " overlaps " << targets[j]->Name();
        }
    }
}

}  // namespace lh::test
