#include "Level4Components.h"

#include <set>
#include <string>

#include "Collider.h"
#include "Level4Global.h"
#include "Level4Mouse.h"
#include "Level4Spawn.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ActiveTree.h"
#include "framework/LevelContent.h"
#include "framework/SoundClickItem.h"
#include "framework/WinUp.h"

namespace lh {

namespace {
constexpr int AnimalLayer = 13;
constexpr int ZoneLayer = 10;

std::string At(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

SceneObject* FirstZoneTagged(const List<ObjectRef>& zones, const std::string& tag, int& index) {
    for (index = 0; index < zones.Count(); ++index)
        if (zones[index] && zones[index]->Tag() == tag) return zones[index].Get();
    return nullptr;
}

// The hint leads each animal to the first zone of its tag, so that zone must hold the animal's slot: an
// animal without one would stay in the zone and the hint would point there for ever.
void CheckSlots(const Level4Global& g, ContentCheck& check) {
    for (int i = 0; i < g.AllAnimals.Count(); ++i) {
        const SceneObject* animal = g.AllAnimals[i].Get();
        if (!animal) continue;
        int z = 0;
        SceneObject* zone = FirstZoneTagged(g.AllZone, animal->Tag(), z);
        if (!zone) {
            check.Fail(At("AllAnimals", i), "an animal whose tag \"" + animal->Tag() + "\" some zone in AllZone carries");
            return;
        }
        SceneObject* slot = FindInActiveTree(*zone, animal->Name());
        std::string where = At("AllZone", z);
        if (!slot) {
            check.Fail(where, "an active slot named \"" + animal->Name() + "\" under the zone for " + At("AllAnimals", i));
            return;
        }
        std::string what = "a slot \"" + animal->Name() + "\" that carries ";
        if (!slot->Get<SoundClickItem>()) check.Fail(where, what + "SoundClickItem");
        if (!slot->Get<WinUp>()) check.Fail(where, what + "WinUp");
        if (!slot->Get<SpriteRenderer>()) check.Fail(where, what + "a Sprite");
        if (slot->Tag() == "Water" && !check.world.Template("Bubbles"))
            check.Fail(where, "a template \"Bubbles\" for the water slot \"" + animal->Name() + "\"");
    }
}

void CheckGlobal(const Level4Global& g, ContentCheck& check) {
    RequireDraggables(check, g.AllAnimals, "AllAnimals", AnimalLayer);
    if (g.AllAnimals.Count() < Level4Global::ShuffleBound)
        check.Fail("AllAnimals", "at least " + std::to_string(Level4Global::ShuffleBound) +
                                     " animals (the shuffle swaps with entries up to index " +
                                     std::to_string(Level4Global::ShuffleBound - 1) + ")");
    std::set<std::string> names;
    for (int i = 0; i < g.AllAnimals.Count(); ++i)
        if (const SceneObject* animal = g.AllAnimals[i].Get(); animal && !names.insert(animal->Name()).second)
            check.Fail(At("AllAnimals", i), "an animal whose name \"" + animal->Name() + "\" no other entry has");
    check.RequireAllSet(g.AllZone, "AllZone");
    check.RequireComponentInAll<Collider>(g.AllZone, "AllZone", "a collider");
    check.RequireLayerInAll(g.AllZone, "AllZone", ZoneLayer);
    CheckSlots(g, check);
    RequireFinger(check, g.Finger);
    if (!g.Object().Get<Level4Spawn>()) check.Fail("", "Level4Spawn on the same object");
}

void CheckSpawn(const Level4Spawn& s, ContentCheck& check) {
    const std::string places = std::to_string(Level4Spawn::Places);
    if (s.SpawnPositionVector.Count() < Level4Spawn::Places)
        check.Fail("SpawnPositionVector", "at least " + places + " place markers");
    check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
    if (s.SpawnPosition.Count() < Level4Spawn::Places)
        check.Fail("SpawnPosition", "at least " + places + " entries, one per place");
    if (!s._scale) check.Fail("_scale", "\"#id\" of the object whose scale the animals take");
    if (!s.Object().Get<Level4Global>()) check.Fail("", "Level4Global on the same object");
}
}  // namespace

void RegisterLevel4Components(ComponentRegistry& r) {
    r.Add<Level4Global>("Level4Global")
        .Field("AllAnimals", &Level4Global::AllAnimals)
        .Field("AllZone", &Level4Global::AllZone)
        .Field("Finger", &Level4Global::Finger)
        .Check(CheckGlobal);
    r.Add<Level4Spawn>("Level4Spawn")
        .Field("SpawnPositionVector", &Level4Spawn::SpawnPositionVector)
        .Field("SpawnPosition", &Level4Spawn::SpawnPosition)
        .Field("_scale", &Level4Spawn::_scale)
        .Check(CheckSpawn);
    r.Add<Level4Mouse>("Level4Mouse");
}

}  // namespace lh
