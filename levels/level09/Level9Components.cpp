#include "Level9Components.h"

#include <string>

#include "Level9Global.h"
#include "Level9Mouse.h"
#include "Level9Spawn.h"
#include "framework/LevelContent.h"

namespace lh {

namespace {
void CheckGlobal(const Level9Global& g, ContentCheck& check) {
    const LevelDefinition& level = Level9Global::Definition;
    RequireDraggables(check, level, g.AllItem, "AllItem");
    RequireTargets(check, level, g.AllEmpty, "AllEmpty");
    RequireKeysCovered(check, level, g.AllItem, "AllItem", g.AllEmpty, "AllEmpty");
    RequireFinger(check, g.Finger);
    // Every slot must hold an item after the start, since the refill and the hint read each one.
    if (auto* spawner = RequireOnSameObject<Level9Spawn>(check, g, "Level9Spawn")) {
        int slots = spawner->SpawnPosition.Count();
        RequireAtLeast(check, g.AllItem, "AllItem", slots,
                       "items, one for each of the " + std::to_string(slots) + " slots of Level9Spawn.SpawnPosition");
    }
}

void CheckSpawn(const Level9Spawn& s, ContentCheck& check) {
    RequireMarkerPerSlot(check, s.SpawnPositionVector, "SpawnPositionVector", s.SpawnPosition.Count(), "SpawnPosition");
    RequireAtLeast(check, s.SpawnPosition, "SpawnPosition", Level9Spawn::RefilledSlots,
                   "slots (null entries are filled from the pool)");
    RequireSet(check, s._scale, "_scale", "the object whose scale the items take");
    RequireOnSameObject<Level9Global>(check, s, "Level9Global");
}
}  // namespace

void RegisterLevel9Components(ComponentRegistry& r) {
    r.Add<Level9Global>("Level9Global")
        .OnePerScene()
        .NeedsInScene("Level9Mouse")
        .NeedsInScene("WinBobbles")
        .NeedsInScene("Direction")
        .Field("AllItem", &Level9Global::AllItem)
        .Field("AllEmpty", &Level9Global::AllEmpty)
        .Field("Finger", &Level9Global::Finger)
        .Check(CheckGlobal);
    r.Add<Level9Spawn>("Level9Spawn")
        .Field("SpawnPositionVector", &Level9Spawn::SpawnPositionVector)
        .Field("SpawnPosition", &Level9Spawn::SpawnPosition)
        .Field("_scale", &Level9Spawn::_scale)
        .Check(CheckSpawn);
    r.Add<Level9Mouse>("Level9Mouse").OnePerScene();
}

}  // namespace lh
