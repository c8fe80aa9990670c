/*
 * Turns a sprite component into one draw item in world units, placed by its object; a hidden,
 * unset or fully transparent sprite adds nothing.
 */
#include "SpriteRenderer.h"

#include <cmath>

#include "SceneObject.h"
#include "World.h"

namespace lh {

void SpriteRenderer::AppendDrawItems(const World& world, std::vector<DrawItem>& out) const {
    if (!visible || !sprite || color.a <= 0) return;
    const SpriteInfo& info = world.Sprites().Info(sprite);
    const SceneObject& o = Object();
    Vec3 p = o.Position(), s = o.WorldScale();
    out.push_back({sprite, {p.x, p.y}, {info.Width() * s.x, info.Height() * s.y}, o.Rotation().ScreenAngle(), color,
                   false});
}

}  // namespace lh
