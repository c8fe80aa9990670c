/*
 * Registers level 3's components and checks the content that its rounds depend on. The controller
 * and the spawner work as a pair on one object: the controller shuffles the shapes and has the
 * spawner lay them out for each animal, then draws the wanted shape from the spawner's list. The
 * checks therefore cover list lengths, names and sprites on both sides.
 */
#include "Level3Components.h"

#include <string>

#include "Level3Global.h"
#include "Level3Mouse.h"
#include "Level3Spawn.h"
#include "SpriteRenderer.h"
#include "framework/DistinctNames.h"
#include "framework/LevelContent.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
void RequireSprite(ContentCheck& check, const ObjectRef& o, const std::string& field) {
    if (!o) check.Fail(field, "\"#id\" of an object with a Sprite");
    check.RequireComponent<SpriteRenderer>(o, field, "a Sprite");
}

void CheckGlobal(const Level3Global& g, ContentCheck& check) {
    constexpr int Shapes = Level3Global::Shapes;
    constexpr int Slots = Level3Global::Slots;
    RequireAtLeast(check, g.AllItem, "AllItem", Shapes, "shapes (the number cloned for each animal)");
    // The middle animal is renamed after the wanted shape, so two shapes sharing a name could not
    // be told apart by it.
    RequireDistinctNames(check, g.AllItem, "AllItem");
    // An animal still walking in keeps its own name; a shape of that name would count on it.
    for (int i = 0; i < g.AllAnimals.Count(); ++i)
        for (const ObjectRef& shape : g.AllItem)
            if (g.AllAnimals[i] && shape && g.AllAnimals[i]->Name() == shape->Name())
                check.Fail("AllAnimals[" + std::to_string(i) + "]", "a name that no shape of AllItem bears");
    // FigureChange() uses ThreeFiguresComplete as an index into this list and dereferences the
    // entry untested. The value -1, set at the start of each round, skips that step; from 0
    // upwards a slot must exist.
    RequireAtLeast(check, g.ThreeFigures, "ThreeFigures", Slots, "progress slots (one per good drop)");
    for (int i = 0; i < g.ThreeFigures.Count(); ++i)
        RequireSprite(check, g.ThreeFigures[i], "ThreeFigures[" + std::to_string(i) + "]");
    // The code that shows Task and Figure passes silently over a missing sprite, so the player
    // would simply see no request.
    RequireSprite(check, g.Task, "Task");
    RequireSprite(check, g.Figure, "Figure");
    // RandomItem(), RoundSolved() and FigureChange() all dereference this spawner without a null
    // test.
    RequireOnSameObject<Level3Spawn>(check, g, "Level3Spawn");
}

void CheckSpawn(const Level3Spawn& s, ContentCheck& check) {
    constexpr int Shapes = Level3Global::Shapes;
    check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
    RequireAtLeast(check, s.SpawnPositionVector, "SpawnPositionVector", Shapes, "place markers (one per shape)");
    RequireAtDepthZero(check, s.SpawnPositionVector, "SpawnPositionVector");
    RequireOnSameObject<Level3Global>(check, s, "Level3Global");
}
}  // namespace

void RegisterLevel3Components(ComponentRegistry& r) {
    // The animal in the middle takes the name of the shape it asks for.
    r.SceneNeeds("Level3Shapes", "Level3Global");  // without it the level could never be won
    AddLevelController<Level3Global>(r, "Level3Global", {"AllItem", &Level3Global::AllItem},
                                     {"AllAnimals", &Level3Global::AllAnimals, {.authoredKeys = false}}, CheckGlobal)
        .Fields(LH_MEMBERS(Level3Global, ThreeFigures, Task, Figure));
    r.Add<Level3Spawn>("Level3Spawn").Fields(LH_MEMBERS(Level3Spawn, SpawnPositionVector)).Check(CheckSpawn);
    r.Add<Level3Mouse>("Level3Mouse");
}

}  // namespace lh
