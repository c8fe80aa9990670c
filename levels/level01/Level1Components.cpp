#include "Level1Components.h"

#include "Level1Global.h"
#include "Level1Mouse.h"
#include "Level1Spawn.h"
#include "framework/LevelContent.h"

namespace lh {

void RegisterLevel1Components(ComponentRegistry& r) {
    r.Add<Level1Global>("Level1Global")
        .OnePerScene()
        .NeedsInScene("Level1Mouse")
        .NeedsInScene("WinBobbles")
        .NeedsInScene("Direction")
        .Field("AllAnimals", &Level1Global::AllAnimals)
        .Field("AllEmpty", &Level1Global::AllEmpty)
        .Field("Finger", &Level1Global::Finger)
        .Check([](const Level1Global& g, ContentCheck& check) {
            const LevelDefinition& level = Level1Global::Definition;
            RequireDraggables(check, level, g.AllAnimals, "AllAnimals");
            RequireTargets(check, level, g.AllEmpty, "AllEmpty", {.picture = true});
            RequireFinger(check, g.Finger);
            RequireOnSameObject<Level1Spawn>(check, g, "Level1Spawn");
        });
    r.Add<Level1Spawn>("Level1Spawn")
        .Field("SpawnPositionVector", &Level1Spawn::SpawnPositionVector)
        .Field("SpawnPosition", &Level1Spawn::SpawnPosition)
        .Field("_scale", &Level1Spawn::_scale)
        .Check([](const Level1Spawn& s, ContentCheck& check) {
            check.RequireAllSet(s.SpawnPosition, "SpawnPosition");
            RequireMarkerPerSlot(check, s.SpawnPositionVector, "SpawnPositionVector", s.SpawnPosition.Count(),
                                 "SpawnPosition");
            RequireSet(check, s._scale, "_scale", "the object whose scale the animals take");
        });
    r.Add<Level1Mouse>("Level1Mouse").OnePerScene();
}

}  // namespace lh
