#include "Level6Components.h"

#include <map>
#include <string>

#include "Collider.h"
#include "Level6Chest.h"
#include "Level6Global.h"
#include "Level6Mouse.h"
#include "Level6Spawn.h"
#include "World.h"
#include "framework/LevelContent.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
constexpr int StarLayer = 7;
constexpr int ChestLayer = 6;

std::string At(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

// A chest holds as many stars as it has slot points left; the hint leads every star of a tag to the
// first chest of that tag, so that chest must hold them all, or a star would have nowhere to go.
void CheckChestsHoldTheirStars(const Level6Global& g, ContentCheck& check) {
    std::map<std::string, int> starsOfTag;
    for (int i = 0; i < g.AllStars.Count(); ++i) {
        const SceneObject* star = g.AllStars[i].Get();
        if (!star) continue;
        starsOfTag[star->Tag()] += 1;
        bool chestFound = false;
        for (const ObjectRef& chest : g.AllChest) chestFound |= chest && chest->Tag() == star->Tag();
        if (!chestFound)
            check.Fail(At("AllStars", i), "a star whose tag \"" + star->Tag() + "\" some chest in AllChest carries");
    }
    for (const auto& [tag, stars] : starsOfTag) {
        for (int c = 0; c < g.AllChest.Count(); ++c) {
            const SceneObject* chest = g.AllChest[c].Get();
            if (!chest || chest->Tag() != tag) continue;
            const auto* box = chest->Get<Level6Chest>();
            if (!box) break;
            int room = box->CollectedThings.Count() + Level6Chest::AddedPoints - box->BusyPlaces;
            if (stars > room)
                check.Fail("AllStars", "at most " + std::to_string(room) + " stars tagged \"" + tag + "\", the free slot points of " +
                                           At("AllChest", c) + ", not " + std::to_string(stars));
            break;
        }
    }
}

void CheckGlobal(const Level6Global& g, ContentCheck& check) {
    RequireDraggables(check, g.AllStars, "AllStars", StarLayer);
    if (g.AllStars.Count() < Level6Global::ShuffleBound)
        check.Fail("AllStars", "at least " + std::to_string(Level6Global::ShuffleBound) +
                                   " stars (the shuffle swaps with entries up to index " +
                                   std::to_string(Level6Global::ShuffleBound - 1) + ")");
    RequireTargets(check, g.AllChest, "AllChest", ChestLayer, false);
    check.RequireComponentInAll<Level6Chest>(g.AllChest, "AllChest", "Level6Chest");
    CheckChestsHoldTheirStars(g, check);
    if (!check.world.Template("Bubbles")) check.Fail("", "a template \"Bubbles\" for the placed stars");
    RequireFinger(check, g.Finger);
    auto* spawner = g.Object().Get<Level6Spawn>();
    if (!spawner) {
        check.Fail("", "Level6Spawn on the same object");
        return;
    }
    // Every slot must hold a spawned star before the first refill looks at it.
    if (g.AllStars.Count() < spawner->SpawnPosition.Count())
        check.Fail("AllStars", "at least as many stars as the " + std::to_string(spawner->SpawnPosition.Count()) +
                                   " slots of Level6Spawn.SpawnPosition");
}

// A star slides in at depth 0, so only a marker at depth 0 lets it come to rest at its start position,
// which is what the hint waits for.
void CheckSpawn(const Level6Spawn& s, ContentCheck& check) {
    check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
    if (s.SpawnPositionVector.Count() < s.SpawnPosition.Count())
        check.Fail("SpawnPositionVector", "a slot marker for each of the " + std::to_string(s.SpawnPosition.Count()) +
                                              " SpawnPosition entries");
    for (int i = 0; i < s.SpawnPositionVector.Count(); ++i)
        if (const SceneObject* marker = s.SpawnPositionVector[i].Get(); marker && marker->Position().z != 0)
            check.Fail(At("SpawnPositionVector", i), "a slot marker at depth 0, not " + std::to_string(marker->Position().z));
    if (!s.Object().Get<Level6Global>()) check.Fail("", "Level6Global on the same object");
}
}  // namespace

void RegisterLevel6Components(ComponentRegistry& r) {
    r.Add<Level6Global>("Level6Global")
        .Field("AllStars", &Level6Global::AllStars)
        .Field("AllChest", &Level6Global::AllChest)
        .Field("Finger", &Level6Global::Finger)
        .Check(CheckGlobal);
    r.Add<Level6Spawn>("Level6Spawn")
        .Field("SpawnPositionVector", &Level6Spawn::SpawnPositionVector)
        .Field("SpawnPosition", &Level6Spawn::SpawnPosition)
        .Check(CheckSpawn);
    r.Add<Level6Mouse>("Level6Mouse");
    r.Add<Level6Chest>("Level6Chest")
        .Field("CollectedThings", &Level6Chest::CollectedThings)
        .Field("BusyPlaces", &Level6Chest::BusyPlaces)
        .Check([](const Level6Chest& c, ContentCheck& check) {
            if (c.BusyPlaces < 0) check.Fail("BusyPlaces", "0 or more stars already placed");
        });
}

}  // namespace lh
