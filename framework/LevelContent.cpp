#include "LevelContent.h"

#include "Collider.h"
#include "MoveItem.h"
#include "SoundClickItem.h"
#include "SpriteRenderer.h"

namespace lh {

void RequireDraggables(ContentCheck& check, const List<ObjectRef>& items, const std::string& field, int layer) {
    check.RequireAllSet(items, field);
    check.RequireActiveInAll(items, field);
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
    if (!finger) return check.Fail("Finger", "\"#id\" of the hint finger");
    if (finger->Name() != "Finger") return check.Fail("Finger", "the hint finger, an object named \"Finger\"");
    // The finger is found by its name, so one other object of that name would take its part.
    for (const SceneObject* o : check.FileObjects())
        if (o != finger.Get() && o->Name() == "Finger")
            return check.Fail("Finger", "the scene's only object named \"Finger\", but another one is there");
}

}  // namespace lh
