/*
 * Ties level 1's controller, spawner and pointer controller to their scene names, with content
 * checks that stop on missing references before the rules use them.
 */
#include "Level1Components.h"

#include "Level1Global.h"
#include "Level1Mouse.h"
#include "Level1Spawn.h"
#include "framework/LevelRegistry.h"

namespace lh {

void RegisterLevel1Components(ComponentRegistry& r) {
    r.SceneNeeds("Level1Shadow", "Level1Global");  // without it the level could never be won
    // Hint() uses the spawner it finds on its own object without a null test, so both must sit on
    // one object.
    AddLevelController<Level1Global>(
        r, "Level1Global", {"AllAnimals", &Level1Global::AllAnimals},
        {"AllEmpty", &Level1Global::AllEmpty, {.picture = true}},
        [](const Level1Global& g, ContentCheck& check) { RequireOnSameObject<Level1Spawn>(check, g, "Level1Spawn"); });
    AddSlotSpawner<Level1Spawn>(r, "Level1Spawn", [](const Level1Spawn& s, ContentCheck& check) {
        check.RequireAllSet(s.SpawnPosition, "SpawnPosition");
        RequireSet(check, s._scale, "_scale", "the object whose scale the animals take");
    }).Fields(LH_MEMBERS(Level1Spawn, _scale));
    r.Add<Level1Mouse>("Level1Mouse");
}

}  // namespace lh
