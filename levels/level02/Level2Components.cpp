/*
 * Registers level 2's controller, spawner and pointer controller, each with its authored fields
 * and a check of the content its rules use. The controller and the spawner must share an object,
 * and each one's check asks for the other. The spawner's check also compares its slots with the
 * controller's pieces, because the level deals everything out once.
 */
#include "Level2Components.h"

#include <string>

#include "Animator.h"
#include "Level2Global.h"
#include "Level2Mouse.h"
#include "Level2Spawn.h"
#include "framework/LevelRegistry.h"

namespace lh {

namespace {
// The scale getters of the spawner and the pointer controller dereference their markers without a
// null test, so an unset one has to be caught here.
void RequireScaleMarker(const ObjectRef& marker, const char* field, ContentCheck& check) {
    RequireSet(check, marker, field, "the object whose world scale gives that size");
}
}  // namespace

void RegisterLevel2Components(ComponentRegistry& r) {
    r.SceneNeeds("Level2Boat", "Level2Global");  // without it the level could never be won
    AddLevelController<Level2Global>(
        r, "Level2Global", {"AllItem", &Level2Global::AllItem},
        {"AllEmpty", &Level2Global::AllEmpty, {.picture = true}},
        [](const Level2Global& g, ContentCheck& check) {
            for (int i = 0; i < g.AllEmpty.Count(); ++i) {
                const ObjectRef& place = g.AllEmpty[i];
                // A drop on this place only enables its Animator, and does so only if there is
                // one; without it the flag would land but never wave.
                if (place && place->Name() == Level2Global::Flag && !place->Get<Animator>())
                    check.Fail("AllEmpty[" + std::to_string(i) + "]", "the \"Flag\" place to carry an Animator");
            }
            // Win2() ends at once when the boat is unset, so the win would show no departure.
            RequireSet(check, g.Boat, "Boat", "the boat that sails away");
            RequireOnSameObject<Level2Spawn>(check, g, "Level2Spawn");
        })
        .Fields(LH_MEMBERS(Level2Global, Boat));
    r.Add<Level2Spawn>("Level2Spawn")
        .Fields(LH_MEMBERS(Level2Spawn, SpawnPositionVector, _scale, _scaleWindows3, _scaleWindows1))
        .Check([](const Level2Spawn& s, ContentCheck& check) {
            check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
            // Every piece is spawned at the start and there is no refill.
            const auto* global = RequireOnSameObject<Level2Global>(check, s, "Level2Global");
            // Level2Spawn::OnStart takes one piece per marker. With 6 pieces and 5 markers, one
            // piece would stay in the queue and never appear. The counts are compared only when
            // the controller was found.
            if (global && s.SpawnPositionVector.Count() != global->AllItem.Count())
                check.Fail("SpawnPositionVector",
                           "exactly one slot for each of the " + std::to_string(global->AllItem.Count()) +
                               " pieces in Level2Global.AllItem, got " + std::to_string(s.SpawnPositionVector.Count()));
            RequireScaleMarker(s._scale, "_scale", check);
            RequireScaleMarker(s._scaleWindows3, "_scaleWindows3", check);
            RequireScaleMarker(s._scaleWindows1, "_scaleWindows1", check);
        });
    r.Add<Level2Mouse>("Level2Mouse")
        .Fields(LH_MEMBERS(Level2Mouse, _normalScale, _normalScaleWindows3, _normalScaleWindows1))
        .Check([](const Level2Mouse& m, ContentCheck& check) {
            RequireScaleMarker(m._normalScale, "_normalScale", check);
            RequireScaleMarker(m._normalScaleWindows3, "_normalScaleWindows3", check);
            RequireScaleMarker(m._normalScaleWindows1, "_normalScaleWindows1", check);
        });
}

}  // namespace lh
