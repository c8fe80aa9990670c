#include "LevelContent.h"

#include "Collider.h"
#include "MoveItem.h"
#include "SoundClickItem.h"
#include "SpriteRenderer.h"

namespace lh {

void RequireDraggables(ContentCheck& check, const List<ObjectRef>& items, const std::string& field, int layer) {
    check.RequireAllSet(items, field);
    check.RequireComponentInAll<MoveItem>(items, field, "MoveItem");
    check.RequireComponentInAll<SpriteRenderer>(items, field, "a Sprite");
    check.RequireComponentInAll<Collider>(items, field, "a collider");
    check.RequireLayerInAll(items, field, layer);
}

void RequireTargets(ContentCheck& check, const List<ObjectRef>& targets, const std::string& field, int layer,
                    bool showsPicture) {
    check.RequireAllSet(targets, field);
    check.RequireComponentInAll<SoundClickItem>(targets, field, "SoundClickItem");
    check.RequireComponentInAll<Collider>(targets, field, "a collider");
    if (showsPicture) check.RequireComponentInAll<SpriteRenderer>(targets, field, "a Sprite");
    check.RequireLayerInAll(targets, field, layer);
}

void RequireFinger(ContentCheck& check, const ObjectRef& finger) {
    if (!finger) check.Fail("Finger", "\"#id\" of the hint finger");
}

}  // namespace lh
