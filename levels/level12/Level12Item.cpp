/*
 * Keeps the object's starting x and y scale, dropping z.
 */
#include "Level12Item.h"

#include "SceneObject.h"

namespace lh {

void Level12Item::OnStart() {
    Vec3 s = Object().LocalScale();
    _scale = {s.x, s.y};
}

}  // namespace lh
