#include "Level9Components.h"

#include <string>

#include "Level9Global.h"
#include "Level9Mouse.h"
#include "Level9Spawn.h"
#include "framework/LevelContent.h"

namespace lh {

namespace {
constexpr int ItemLayer = 13;
constexpr int PlaceLayer = 9;

bool SomePlaceCarries(const List<ObjectRef>& places, const std::string& tag) {
    for (const ObjectRef& place : places)
        if (place && place->Tag() == tag) return true;
    return false;
}

void CheckGlobal(const Level9Global& g, ContentCheck& check) {
    RequireDraggables(check, g.AllItem, "AllItem", ItemLayer);
    RequireTargets(check, g.AllEmpty, "AllEmpty", PlaceLayer, false);
    // A drop matches by tag, so an item whose tag no place carries could never be put away.
    for (int i = 0; i < g.AllItem.Count(); ++i)
        if (const ObjectRef& item = g.AllItem[i]; item && !SomePlaceCarries(g.AllEmpty, item->Tag()))
            check.Fail("AllItem[" + std::to_string(i) + "]",
                       "an item whose tag \"" + item->Tag() + "\" some place in AllEmpty carries");
    RequireFinger(check, g.Finger);
    auto* spawner = g.Object().Get<Level9Spawn>();
    if (!spawner) {
        check.Fail("", "Level9Spawn on the same object");
        return;
    }
    // Every slot must hold an item after the start, since the refill and the hint read each one.
    if (g.AllItem.Count() < spawner->SpawnPosition.Count())
        check.Fail("AllItem", "at least as many items as the " + std::to_string(spawner->SpawnPosition.Count()) +
                                  " slots of Level9Spawn.SpawnPosition");
}

void CheckSpawn(const Level9Spawn& s, ContentCheck& check) {
    check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
    if (s.SpawnPositionVector.Count() < s.SpawnPosition.Count())
        check.Fail("SpawnPositionVector", "a slot marker for each of the " + std::to_string(s.SpawnPosition.Count()) +
                                              " SpawnPosition entries");
    if (s.SpawnPosition.Count() < Level9Spawn::RefilledSlots)
        check.Fail("SpawnPosition", "at least " + std::to_string(Level9Spawn::RefilledSlots) +
                                        " slots (null entries are filled from the pool)");
    if (!s._scale) check.Fail("_scale", "\"#id\" of the object whose scale the items take");
    if (!s.Object().Get<Level9Global>()) check.Fail("", "Level9Global on the same object");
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
