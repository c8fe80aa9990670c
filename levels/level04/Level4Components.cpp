#include "Level4Components.h"

#include <set>
#include <string>

#include "Level4Global.h"
#include "Level4Mouse.h"
#include "Level4Spawn.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ActiveTree.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/SoundClickItem.h"
#include "framework/WinUp.h"

namespace lh {

namespace {
std::string At(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

// Compares by identity, not by name, and gives -1 for an object that is not in the list.
int IndexOf(const List<ObjectRef>& list, const SceneObject* o) {
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].Get() == o) return i;
    return -1;
}

// The hint leads each animal to the first zone of its tag, so that zone must hold the animal's slot: an
// animal without one would stay in the zone and the hint would point there for ever.
void CheckSlots(const Level4Global& g, ContentCheck& check) {
    for (int i = 0; i < g.AllAnimals.Count(); ++i) {
        const SceneObject* animal = g.AllAnimals[i].Get();
        SceneObject* zone = animal ? Level4Global::Definition.TargetOf(*animal, g.AllZone) : nullptr;
        // An unset animal, or one with no matching zone, is passed over without a failure here.
        if (!zone) continue;
        // Failures are filed under the zone, since the slot sits below it: if animal 2 leads to
        // zone 0 and has no slot there, the failure is on AllZone[0] and its text names
        // AllAnimals[2].
        std::string where = At("AllZone", IndexOf(g.AllZone, zone));
        SceneObject* slot = FindInActiveTree(*zone, animal->Name());
        if (!slot) {
            check.Fail(where,
                       "an active slot named \"" + animal->Name() + "\" under the zone for " + At("AllAnimals", i));
            continue;
        }
        // The tests below do not exclude one another, so a slot that lacks all three components
        // gives three failures in one pass.
        std::string what = "a slot \"" + animal->Name() + "\" that carries ";
        if (!slot->Get<SoundClickItem>()) check.Fail(where, what + "SoundClickItem");
        if (!slot->Get<WinUp>()) check.Fail(where, what + "WinUp");
        if (!slot->Get<SpriteRenderer>()) check.Fail(where, what + "a Sprite");
        // The template is needed only where a slot is tagged "Water"; without such a slot its
        // absence is no failure.
        if (slot->Tag() == "Water" && !check.world.Template("Bubbles"))
            check.Fail(where, "a template \"Bubbles\" for the water slot \"" + animal->Name() + "\"");
    }
}

void CheckGlobal(const Level4Global& g, ContentCheck& check) {
    RequireAtLeast(
        check, g.AllAnimals, "AllAnimals", Level4Global::ShuffleBound,
        "animals (the shuffle swaps with entries up to index " + std::to_string(Level4Global::ShuffleBound - 1) + ")");
    // A place is refilled by the name of the animal that left it, and a zone's slot is found by name.
    std::set<std::string> names;
    // The second member of insert's result is false when the name is already in the set, so the
    // first bearer passes and later ones fail: for Cat, Dog, Cat only entry 2 is reported. Unset
    // entries are skipped.
    for (int i = 0; i < g.AllAnimals.Count(); ++i)
        if (const SceneObject* animal = g.AllAnimals[i].Get(); animal && !names.insert(animal->Name()).second)
            check.Fail(At("AllAnimals", i), "an animal whose name \"" + animal->Name() + "\" no other entry has");
    CheckSlots(g, check);
    RequireOnSameObject<Level4Spawn>(check, g, "Level4Spawn");
}

void CheckSpawn(const Level4Spawn& s, ContentCheck& check) {
    const std::string places = std::to_string(Level4Spawn::Places);
    // Both lists are indexed by place, so they share one minimum length.
    RequireAtLeast(check, s.SpawnPositionVector, "SpawnPositionVector", Level4Spawn::Places, "place markers");
    RequireAtLeast(check, s.SpawnPosition, "SpawnPosition", Level4Spawn::Places, "entries, one per place");
    RequireSet(check, s._scale, "_scale", "the object whose scale the animals take");
    RequireOnSameObject<Level4Global>(check, s, "Level4Global");
}
}  // namespace

void RegisterLevel4Components(ComponentRegistry& r) {
    r.SceneNeeds("Level4Animals", "Level4Global");  // without it the level could never be won
    AddLevelController<Level4Global>(r, "Level4Global", {"AllAnimals", &Level4Global::AllAnimals},
                                     {"AllZone", &Level4Global::AllZone, {.click = false}}, CheckGlobal);
    AddSlotSpawner<Level4Spawn>(r, "Level4Spawn", CheckSpawn).Fields(LH_MEMBERS(Level4Spawn, _scale));
    r.Add<Level4Mouse>("Level4Mouse");
}

}  // namespace lh
