#include "Level11Components.h"

#include <string>

#include "Animator.h"
#include "Collider.h"
#include "DisableAnimation.h"
#include "Level11.h"
#include "Level11Mouse.h"
#include "SpriteRenderer.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
bool PlaysScale(const SceneObject& o) {
    if (auto* animator = o.Get<Animator>())
        for (const AnimationState& s : animator->states)
            if (s.name == "Scale") return true;
    return false;
}

// A chest template: named as the taps and the hint expect, closed for its first seconds, with its fish
// picture, its click and the dance of the end.
void CheckChest(const ObjectRef& chest, const char* field, const std::string& name, ContentCheck& check) {
    if (!chest) return check.Fail(field, "\"@" + name + "\", the chest template");
    auto* box = chest->Get<BoxCollider>();
    if (!box || box->enabled) return check.Fail(field, "a chest with a BoxCollider switched off (\"enabled\": false)");
    if (chest->Name() != name)
        return check.Fail(field, "a template named \"" + name + "\", not \"" + chest->Name() + "\"");
    if (!chest->Get<SpriteRenderer>()) return check.Fail(field, "a chest that carries a Sprite");
    auto* mouse = chest->Get<Level11Mouse>();
    if (!mouse || !mouse->_fish) return check.Fail(field, "a chest that carries Level11Mouse with its _fish picture");
    if (!chest->Get<SoundClickItem>()) return check.Fail(field, "a chest that carries SoundClickItem");
    if (!PlaysScale(*chest)) check.Fail(field, "a chest with an Animator that has the state \"Scale\"");
}

void CheckLevel(const Level11& g, ContentCheck& check) {
    CheckChest(g.FishChest, "FishChest", "FishChest", check);
    CheckChest(g.EmptyChest, "EmptyChest", "EmptyChest", check);
    check.RequireAllSet(g.AllItem, "AllItem");
    check.RequireAllSet(g.AllSpawn, "AllSpawn");
    // Every chest, the authored ones and the 32 the start step adds, needs its spawn point, or some fish
    // would never come up and the level could not be won.
    int chests = g.AllItem.Count() + Level11::Fish + Level11::Empty;
    if (g.AllSpawn.Count() != chests)
        check.Fail("AllSpawn", "one spawn point for each of the " + std::to_string(chests) + " chests, not " +
                                   std::to_string(g.AllSpawn.Count()));
    check.RequireAllSet(g.AllTarget, "AllTarget");
    RequireAtLeast(check, g.AllTarget, "AllTarget", Level11::Fish, "fish places, one for each fish");
    check.RequireComponentInAll<SpriteRenderer>(g.AllTarget, "AllTarget", "a Sprite");
    RequireSet(check, g.TargetDistans, "TargetDistans", "the point the chests spread out from");
    RequireSet(check, g._scale, "_scale", "the object whose world scale the chests take");
}
}  // namespace

void RegisterLevel11Components(ComponentRegistry& r) {
    r.SceneNeeds("Level11", "Level11");  // without it the level could never be won
    AddLevelController<Level11>(r, "Level11", Pointer::Taps, CheckLevel)
        .Fields(LH_MEMBERS(Level11, AllItem, AllSpawn, AllTarget, EmptyChest, FishChest, TargetDistans, _scale));
    // Two on one chest would open it twice for one tap and count its fish twice.
    r.Add<Level11Mouse>("Level11Mouse").OnePerObject().Fields(LH_MEMBERS(Level11Mouse, _fish));
    r.Add<DisableAnimation>("DisableAnimation");
}

}  // namespace lh
