#include "Level1Components.h"

#include "Level1Global.h"
#include "Level1Mouse.h"
#include "Level1Spawn.h"
#include "framework/LevelContent.h"

namespace lh {

namespace {
constexpr int AnimalLayer = 13;
constexpr int ShadowLayer = 9;
}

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
            RequireDraggables(check, g.AllAnimals, "AllAnimals", AnimalLayer);
            RequireTargets(check, g.AllEmpty, "AllEmpty", ShadowLayer, true);
            RequireFinger(check, g.Finger);
            if (!g.Object().Get<Level1Spawn>()) check.Fail("", "Level1Spawn on the same object");
        });
    r.Add<Level1Spawn>("Level1Spawn")
        .Field("SpawnPositionVector", &Level1Spawn::SpawnPositionVector)
        .Field("SpawnPosition", &Level1Spawn::SpawnPosition)
        .Field("_scale", &Level1Spawn::_scale)
        .Check([](const Level1Spawn& s, ContentCheck& check) {
            check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
            check.RequireAllSet(s.SpawnPosition, "SpawnPosition");
            if (s.SpawnPositionVector.Count() < s.SpawnPosition.Count())
                check.Fail("SpawnPositionVector", "a slot marker for each of the " +
                                                      std::to_string(s.SpawnPosition.Count()) + " SpawnPosition entries");
            if (!s._scale) check.Fail("_scale", "\"#id\" of the object whose scale the animals take");
        });
    r.Add<Level1Mouse>("Level1Mouse").OnePerScene();
}

}  // namespace lh
