/*
 * Registers level 7's components and spells out, as content checks, what the level's play code
 * takes for granted in a scene. CheckGlobal covers the item pool and CheckSpawn the targets and
 * slots. Each also requires the other's component on the same object, because the controller
 * fetches the spawner from its own object to build every task.
 */
#include "Level7Components.h"

#include <string>

#include "Collider.h"
#include "Level7Global.h"
#include "Level7Mause.h"
#include "Level7Spawn.h"
#include "SpriteRenderer.h"
#include "framework/DistinctNames.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
void CheckGlobal(const Level7Global& g, ContentCheck& check) {
    RequireDraggables(check, Level7Global::Definition, g.AllItem, "AllItem");
    // A drop is matched by name, and the fifth target takes the name of item A. If two pool items
    // shared that name, the wrong one could also complete the pattern, and the hint might lead to
    // it.
    RequireDistinctNames(check, g.AllItem, "AllItem");
    // Every slot clones the pool entry of its own index.
    if (auto* spawner = RequireOnSameObject<Level7Spawn>(check, g, "Level7Spawn"))
        RequireAtLeast(check, g.AllItem, "AllItem", spawner->SpawnPosition.Count(),
                       "items (one for each slot of Level7Spawn.SpawnPosition)");
}

void CheckSpawn(const Level7Spawn& s, ContentCheck& check) {
    constexpr int Targets = Level7Spawn::PatternTargets;
    check.RequireAllSet(s.TargetPosition, "TargetPosition");
    RequireAtLeast(check, s.TargetPosition, "TargetPosition", Targets, "targets (the pattern A B A B and the answer)");
    // Both bounds matter: a list of three targets is checked at 0 to 2 only, and targets past the
    // fifth are left alone because no task draws on them.
    for (int i = 0; i < s.TargetPosition.Count() && i < Targets; ++i)
        check.RequireComponent<SpriteRenderer>(s.TargetPosition[i], "TargetPosition[" + std::to_string(i) + "]",
                                               "a Sprite");
    // Only the fifth target takes a drop, and it clicks.
    if (s.TargetPosition.Count() >= Targets) {
        const ObjectRef& fifth = s.TargetPosition[Level7Spawn::Fifth];
        const std::string field = "TargetPosition[" + std::to_string(Level7Spawn::Fifth) + "]";
        check.RequireComponent<SoundClickItem>(fifth, field, "SoundClickItem");
        check.RequireComponent<Collider>(fifth, field, "a collider");
        int layer = Level7Global::Definition.TargetLayer(check.world);
        if (fifth && fifth->Layer() != layer) check.Fail(field, "an object on layer " + std::to_string(layer));
        if (fifth && !ContentCheck::ActiveAsAuthored(fifth.Get()))
            check.Fail(field, "the answer's place authored active, with its parents: an inactive one takes no drop",
                       fifth.Get());
    }
    // After its shuffle StartGame reads entries 1 and 2 as A and B, so with three slots entry 0 is
    // the extra item outside the pattern.
    RequireAtLeast(check, s.SpawnPosition, "SpawnPosition", Level7Spawn::LeastItems,
                   "slots (A, B and at least one more item)");
    RequireAtDepthZero(check, s.SpawnPositionVector, "SpawnPositionVector");
    RequireOnSameObject<Level7Global>(check, s, "Level7Global");
}
}  // namespace

void RegisterLevel7Components(ComponentRegistry& r) {
    r.SceneNeeds("Level7Logics", "Level7Global");  // without it the level could never be won
    AddLevelController<Level7Global>(r, "Level7Global", Pointer::Drags, CheckGlobal)
        .Fields(LH_MEMBERS(Level7Global, AllItem));
    AddSlotSpawner<Level7Spawn>(r, "Level7Spawn", CheckSpawn).Fields(LH_MEMBERS(Level7Spawn, TargetPosition));
    r.Add<Level7Mause>("Level7Mause");
}

}  // namespace lh
