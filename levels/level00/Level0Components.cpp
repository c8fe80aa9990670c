#include "Level0Components.h"

#include "Level0Global.h"
#include "Level0Mouse.h"
#include "Level0Spawn.h"
#include "framework/LevelRegistry.h"

namespace lh {

// Every bound the rules rely on is checked here, when the scene loads.
void RegisterLevel0Components(ComponentRegistry& r) {
    r.SceneNeeds("Level0Template", "Level0Global");  // without it the level could never be won
    AddLevelController<Level0Global>(
        r, "Level0Global", {"AllItem", &Level0Global::AllItem}, {"AllEmpty", &Level0Global::AllEmpty},
        [](const Level0Global& g, ContentCheck& check) { RequireOnSameObject<Level0Spawn>(check, g, "Level0Spawn"); });
    AddSlotSpawner<Level0Spawn>(r, "Level0Spawn", [](const Level0Spawn& s, ContentCheck& check) {
        // Items slide in at depth 0 and only come to rest where their marker lies at depth 0.
        RequireAtDepthZero(check, s.SpawnPositionVector, "SpawnPositionVector");
        RequireSet(check, s._scale, "_scale", "the object whose scale the items take");
    }).Fields(LH_MEMBERS(Level0Spawn, _scale));
    r.Add<Level0Mouse>("Level0Mouse").Check([](const Level0Mouse& m, ContentCheck& check) {
        RequireOnSameObject<Level0Spawn>(check, m, "Level0Spawn");
    });
}

}  // namespace lh
