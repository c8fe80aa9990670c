#include "Level9Components.h"

#include <string>

#include "Level9Global.h"
#include "Level9Mouse.h"
#include "Level9Spawn.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
// Every slot must hold an item after the start, since the refill and the hint read each one.
void CheckGlobal(const Level9Global& g, ContentCheck& check) {
    if (auto* spawner = RequireOnSameObject<Level9Spawn>(check, g, "Level9Spawn")) {
        int slots = spawner->SpawnPosition.Count();
        RequireAtLeast(check, g.AllItem, "AllItem", slots,
                       "items, one for each of the " + std::to_string(slots) + " slots of Level9Spawn.SpawnPosition");
    }
}

void CheckSpawn(const Level9Spawn& s, ContentCheck& check) {
    // SearchFreePlace indexes slots 0 to 2 without looking at the list's length, so a shorter list
    // would be read past its end.
    RequireAtLeast(check, s.SpawnPosition, "SpawnPosition", Level9Spawn::RefilledSlots,
                   "slots (null entries are filled from the pool)");
    // SpawnItem dereferences it for each item it clones.
    RequireSet(check, s._scale, "_scale", "the object whose scale the items take");
    RequireOnSameObject<Level9Global>(check, s, "Level9Global");
}
}  // namespace

void RegisterLevel9Components(ComponentRegistry& r) {
    r.SceneNeeds("Level9", "Level9Global");  // without it the level could never be won
    AddLevelController<Level9Global>(r, "Level9Global", {"AllItem", &Level9Global::AllItem},
                                     {"AllEmpty", &Level9Global::AllEmpty}, CheckGlobal);
    AddSlotSpawner<Level9Spawn>(r, "Level9Spawn", CheckSpawn).Fields(LH_MEMBERS(Level9Spawn, _scale));
    r.Add<Level9Mouse>("Level9Mouse");
}

}  // namespace lh
