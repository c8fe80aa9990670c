#include "Level1Components.h"

#include "Collider.h"
#include "Level1Global.h"
#include "Level1Mouse.h"
#include "Level1Spawn.h"
#include "SpriteRenderer.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
constexpr int AnimalLayer = 13;
}

void RegisterLevel1Components(ComponentRegistry& r) {
    r.Add<Level1Global>("Level1Global")
        .Field("AllAnimals", &Level1Global::AllAnimals)
        .Field("AllEmpty", &Level1Global::AllEmpty)
        .Field("Finger", &Level1Global::Finger)
        .Check([](const Level1Global& g, ContentCheck& check) {
            check.RequireAllSet(g.AllAnimals, "AllAnimals");
            check.RequireComponentInAll<MoveItem>(g.AllAnimals, "AllAnimals", "MoveItem");
            check.RequireComponentInAll<Collider>(g.AllAnimals, "AllAnimals", "a collider");
            check.RequireComponentInAll<SpriteRenderer>(g.AllAnimals, "AllAnimals", "a Sprite");
            check.RequireLayerInAll(g.AllAnimals, "AllAnimals", AnimalLayer);
            check.RequireAllSet(g.AllEmpty, "AllEmpty");
            check.RequireComponentInAll<SoundClickItem>(g.AllEmpty, "AllEmpty", "SoundClickItem");
            check.RequireComponentInAll<SpriteRenderer>(g.AllEmpty, "AllEmpty", "a Sprite");
            if (!g.Finger) check.Fail("Finger", "\"#id\" of the hint finger");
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
    r.Add<Level1Mouse>("Level1Mouse");
}

}  // namespace lh
