#include "Level10Components.h"

#include <string>

#include "Level10Global.h"
#include "Level10Mouse.h"
#include "SpriteRenderer.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/WinUp.h"

namespace lh {

namespace {

std::string At(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

bool IsItemName(const Level10Global& g, const std::string& name) {
    for (const ObjectRef& item : g.AllItem)
        if (item && item->Name() == name) return true;
    return false;
}

// A picture a drop can show is hopped at the end, so it needs the hop as well as a sprite to switch on.
// The scene is not running yet, so the objects' own flags tell which of them a drop can reach.
void CheckPictures(const Level10Global& g, ContentCheck& check, const SceneObject& o, const std::string& place) {
    if (!o.ActiveSelf()) return;
    if (IsItemName(g, o.Name())) {
        if (!o.Get<WinUp>()) check.Fail(place, "a picture \"" + o.Name() + "\" that carries WinUp");
        if (!o.Get<SpriteRenderer>()) check.Fail(place, "a picture \"" + o.Name() + "\" that carries a Sprite");
    }
    for (const SceneObject* child : o.Children()) CheckPictures(g, check, *child, place);
}

void CheckGlobal(const Level10Global& g, ContentCheck& check) {
    constexpr int Copies = Level10Global::Copies;
    check.RequireAllSet(g.AllSpawn, "AllSpawn");
    RequireAtLeast(check, g.AllSpawn, "AllSpawn", Copies, "spawn points (one per copy of a stage)");
    RequireAtDepthZero(check, g.AllSpawn, "AllSpawn");
    if (g.AllScale.Count() < Copies)
        check.Fail("AllScale", "at least " + std::to_string(Copies) + " sizes, one per copy");
    // The shuffle swaps both lists at the same positions.
    if (g.AllSize.Count() < g.AllScale.Count())
        check.Fail("AllSize", "a size tag for each of the " + std::to_string(g.AllScale.Count()) + " AllScale entries");
    // A copy of each size must have a place that takes it and that the hint can find by its scale.
    for (int k = 0; k < g.AllScale.Count() && k < g.AllSize.Count(); ++k) {
        bool found = false;
        for (const ObjectRef& place : g.AllTarget)
            found |=
                place && place->Tag() == g.AllSize[k] && Level10Global::SameSize(place->WorldScale().x, g.AllScale[k]);
        if (!found)
            check.Fail(At("AllSize", k), "a place in AllTarget tagged \"" + g.AllSize[k] +
                                             "\" with a world x-scale of " + std::to_string(g.AllScale[k]));
    }
    for (int i = 0; i < g.AllTarget.Count(); ++i)
        if (const ObjectRef& place = g.AllTarget[i]) CheckPictures(g, check, *place, At("AllTarget", i));
}
}  // namespace

void RegisterLevel10Components(ComponentRegistry& r) {
    // Each stage's copies are tagged with their sizes as they are cloned.
    r.SceneNeeds("Level10", "Level10Global");  // without it the level could never be won
    AddLevelController<Level10Global>(r, "Level10Global", {"AllItem", &Level10Global::AllItem},
                                      {"AllTarget", &Level10Global::AllTarget, {.authoredKeys = false}}, CheckGlobal)
        .Fields(LH_MEMBERS(Level10Global, AllSpawn, AllScale, AllSize));
    r.Add<Level10Mouse>("Level10Mouse");
}

}  // namespace lh
