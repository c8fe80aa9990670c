#include "Level6Components.h"

#include <map>
#include <string>

#include "Level6Chest.h"
#include "Level6Global.h"
#include "Level6Mouse.h"
#include "Level6Spawn.h"
#include "World.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
std::string At(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

// A chest holds as many stars as it has slot points left; the hint leads every star of a tag to the
// first chest of that tag, so that chest must hold them all, or a star would have nowhere to go.
void CheckChestsHoldTheirStars(const Level6Global& g, ContentCheck& check) {
    std::map<int, int> starsFor;  // by the chest's index in AllChest
    for (const ObjectRef& star : g.AllStars)
        if (SceneObject* chest = star ? Level6Global::Definition.TargetOf(*star, g.AllChest) : nullptr)
            for (int c = 0; c < g.AllChest.Count(); ++c)
                if (g.AllChest[c].Get() == chest) starsFor[c] += 1;
    for (const auto& [c, stars] : starsFor) {
        const SceneObject* chest = g.AllChest[c].Get();
        const auto* box = chest->Get<Level6Chest>();
        if (!box) continue;
        int room = box->CollectedThings.Count() + Level6Chest::AddedPoints - box->BusyPlaces;
        if (stars > room)
            check.Fail("AllStars", "at most " + std::to_string(room) + " stars tagged \"" + chest->Tag() +
                                       "\", the free slot points of " + At("AllChest", c) + ", not " +
                                       std::to_string(stars));
    }
}

void CheckGlobal(const Level6Global& g, ContentCheck& check) {
    RequireAtLeast(
        check, g.AllStars, "AllStars", Level6Global::ShuffleBound,
        "stars (the shuffle swaps with entries up to index " + std::to_string(Level6Global::ShuffleBound - 1) + ")");
    check.RequireComponentInAll<Level6Chest>(g.AllChest, "AllChest", "Level6Chest");
    CheckChestsHoldTheirStars(g, check);
    if (!check.world.Template("Bubbles")) check.Fail("", "a template \"Bubbles\" for the placed stars");
    // Every slot must hold a spawned star before the first refill looks at it.
    if (auto* spawner = RequireOnSameObject<Level6Spawn>(check, g, "Level6Spawn")) {
        int slots = spawner->SpawnPosition.Count();
        RequireAtLeast(check, g.AllStars, "AllStars", slots,
                       "stars, one for each of the " + std::to_string(slots) + " slots of Level6Spawn.SpawnPosition");
    }
}

// A star slides in at depth 0, so only a marker at depth 0 lets it come to rest at its start position,
// which is what the hint waits for.
void CheckSpawn(const Level6Spawn& s, ContentCheck& check) {
    RequireAtDepthZero(check, s.SpawnPositionVector, "SpawnPositionVector");
    RequireOnSameObject<Level6Global>(check, s, "Level6Global");
}
}  // namespace

void RegisterLevel6Components(ComponentRegistry& r) {
    r.SceneNeeds("Level6Chest", "Level6Global");  // without it the level could never be won
    AddLevelController<Level6Global>(r, "Level6Global", {"AllStars", &Level6Global::AllStars},
                                     {"AllChest", &Level6Global::AllChest}, CheckGlobal);
    AddSlotSpawner<Level6Spawn>(r, "Level6Spawn", CheckSpawn);
    r.Add<Level6Mouse>("Level6Mouse");
    r.Add<Level6Chest>("Level6Chest")
        .Fields(LH_MEMBERS(Level6Chest, CollectedThings, BusyPlaces))
        .Check([](const Level6Chest& c, ContentCheck& check) {
            if (c.BusyPlaces < 0) check.Fail("BusyPlaces", "0 or more stars already placed");
        });
}

}  // namespace lh
