/*
 * Answers a level's questions about layers and matching from its definition. Layer names are
 * resolved through the world at each call, and a query mask is built from the resulting number.
 */
#include "LevelDefinition.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
int MaskOf(int layer) {
    // Layer 3 gives 1 << 3 = 8. A missing layer, -1, must not reach the shift, which is undefined
    // for negative counts.
    return layer < 0 ? 0 : 1 << layer;
}
}  // namespace

int LevelDefinition::ItemLayer(const World& world) const {
    return world.LayerByName(itemLayer);
}
int LevelDefinition::TargetLayer(const World& world) const {
    return world.LayerByName(targetLayer);
}
int LevelDefinition::ItemMask(const World& world) const {
    return MaskOf(ItemLayer(world));
}
int LevelDefinition::TargetMask(const World& world) const {
    return MaskOf(TargetLayer(world));
}

bool LevelDefinition::Matches(const SceneObject& item, const SceneObject& target) const {
    return match == MatchBy::Name ? item.Name() == target.Name() : item.Tag() == target.Tag();
}

SceneObject* LevelDefinition::TargetOf(const SceneObject& item, const List<ObjectRef>& targets) const {
    // With two matching targets the earlier entry wins, so list order matters.
    for (const ObjectRef& target : targets)
        if (SceneObject* t = target.Get(); t && Matches(item, *t)) return t;
    return nullptr;
}

SceneObject* FirstActive(const List<ObjectRef>& slots) {
    for (const ObjectRef& slot : slots)
        if (SceneObject* o = slot.Get(); o && o->ActiveInScene()) return o;
    return nullptr;
}

}  // namespace lh
