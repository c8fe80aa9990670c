#include "Level5Components.h"

#include <map>
#include <string>

#include "Animator.h"
#include "Level5Global.h"
#include "Level5Mouse.h"
#include "Level5SpawnOyster.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
std::map<std::string, int> CountByTag(const List<ObjectRef>& list) {
    std::map<std::string, int> count;
    for (const ObjectRef& o : list)
        if (o) count[o->Tag()] += 1;
    return count;
}

// Every blank goes on the chest, and each tag has exactly as many blanks as figures: otherwise, for some
// shuffles, a figure would find no blank of its kind and the level could never end.
void CheckBlanksMatchFigures(const Level5Global& g, ContentCheck& check) {
    int blanks = g.EmptyFigures.Count();
    check.RequireAllSet(g.EmptyFiguresPlaces, "EmptyFiguresPlaces");
    if (g.EmptyFiguresPlaces.Count() != blanks)
        check.Fail("EmptyFiguresPlaces", "a marker for each of the " + std::to_string(blanks) +
                                             " EmptyFigures, so that every blank goes on the chest, not " +
                                             std::to_string(g.EmptyFiguresPlaces.Count()));
    std::map<std::string, int> figures = CountByTag(g.ColarFigures), empties = CountByTag(g.EmptyFigures);
    for (const auto& [tag, n] : figures)
        if (empties[tag] != n)
            check.Fail("EmptyFigures", std::to_string(n) + " blanks tagged \"" + tag +
                                           "\", one for each figure of ColarFigures with that tag, not " +
                                           std::to_string(empties[tag]));
    for (const auto& [tag, n] : empties)
        if (!figures.count(tag))
            check.Fail("EmptyFigures", "only blanks whose tag some figure of ColarFigures has, not " +
                                           std::to_string(n) + " tagged \"" + tag + "\"");
}

bool ActiveInFile(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

// Every oyster takes a figure when it first opens, without asking whether one is left.
void CheckSceneObjects(const Level5Global& g, ContentCheck& check) {
    bool container = false;
    int oysters = 0;
    for (const SceneObject* o : check.SceneObjects()) {
        container |= o->Name() == "Delete" && ActiveInFile(o);
        oysters += o->Get<Level5SpawnOyster>() != nullptr;
    }
    if (!container) check.Fail("", "an active scene object named \"Delete\" to hold the blanks");
    RequireAtLeast(check, g.ColarFigures, "ColarFigures", oysters,
                   "figures, one for the first opening of each of the " + std::to_string(oysters) + " oysters");
}

void CheckGlobal(const Level5Global& g, ContentCheck& check) {
    const std::string why =
        " (the shuffle swaps with entries up to index " + std::to_string(Level5Global::ShuffleBound - 1) + ")";
    RequireAtLeast(check, g.ColarFigures, "ColarFigures", Level5Global::ShuffleBound, "figures" + why);
    RequireAtLeast(check, g.EmptyFigures, "EmptyFigures", Level5Global::ShuffleBound, "blanks" + why);
    CheckBlanksMatchFigures(g, check);
    if (g.StageOyster.size() < Level5Global::Stages)
        check.Fail("StageOyster", "three oyster pictures: closed, half open, open");
    CheckSceneObjects(g, check);
    RequireSet(check, g.Chest, "Chest", "the closed chest");
    if (const SceneObject* chest = g.Chest.Get()) {
        const auto* animation = chest->Get<Animator>();
        if (!animation || animation->enabled)
            check.Fail("Chest", "a chest whose animation player is switched off until the figures are all in");
    }
    RequireSet(check, g.OpenChest, "OpenChest", "the open chest, shown at the end");
    RequireSet(check, g._scale, "_scale", "the object whose scale the blanks take");
    if (!check.world.Template("Bubbles")) check.Fail("", "a template \"Bubbles\" for the filled blanks");
}
}  // namespace

void RegisterLevel5Components(ComponentRegistry& r) {
    AddLevelController<Level5Global>(r, "Level5Global",
                                     {"ColarFigures", &Level5Global::ColarFigures, {.moveItem = false}},
                                     {"EmptyFigures", &Level5Global::EmptyFigures, {.picture = true}}, CheckGlobal)
        .Field("EmptyFiguresPlaces", &Level5Global::EmptyFiguresPlaces)
        .Field("StageOyster", &Level5Global::StageOyster)
        .Field("Chest", &Level5Global::Chest)
        .Field("OpenChest", &Level5Global::OpenChest)
        .Field("_scale", &Level5Global::_scale);
    r.Add<Level5SpawnOyster>("Level5SpawnOyster").Check([](const Level5SpawnOyster& o, ContentCheck& check) {
        if (!o.Object().Get<SpriteRenderer>()) check.Fail("", "a Sprite on the oyster, which shows its stage");
    });
    r.Add<Level5Mouse>("Level5Mouse");
}

}  // namespace lh
