#include "Level2Components.h"

#include <string>

#include "Animator.h"
#include "Level2Global.h"
#include "Level2Mouse.h"
#include "Level2Spawn.h"
#include "framework/LevelContent.h"

namespace lh {

namespace {
constexpr int PieceLayer = 13;
constexpr int PlaceLayer = 9;

bool HasPlaceNamed(const List<ObjectRef>& places, const std::string& name) {
    for (const ObjectRef& place : places)
        if (place && place->Name() == name) return true;
    return false;
}

void RequireScaleMarker(const ObjectRef& marker, const char* field, ContentCheck& check) {
    if (!marker) check.Fail(field, "\"#id\" of the object whose world scale gives that size");
}
}  // namespace

void RegisterLevel2Components(ComponentRegistry& r) {
    r.Add<Level2Global>("Level2Global")
        .OnePerScene()
        .NeedsInScene("Level2Mouse")
        .NeedsInScene("WinBobbles")
        .NeedsInScene("Direction")
        .Field("AllItem", &Level2Global::AllItem)
        .Field("AllEmpty", &Level2Global::AllEmpty)
        .Field("Finger", &Level2Global::Finger)
        .Field("Boat", &Level2Global::Boat)
        .Check([](const Level2Global& g, ContentCheck& check) {
            RequireDraggables(check, g.AllItem, "AllItem", PieceLayer);
            RequireTargets(check, g.AllEmpty, "AllEmpty", PlaceLayer, true);
            for (int i = 0; i < g.AllEmpty.Count(); ++i) {
                const ObjectRef& place = g.AllEmpty[i];
                if (place && place->Name() == Level2Global::Flag && !place->Get<Animator>())
                    check.Fail("AllEmpty[" + std::to_string(i) + "]", "the \"Flag\" place to carry an Animator");
            }
            for (int i = 0; i < g.AllItem.Count(); ++i) {
                const ObjectRef& piece = g.AllItem[i];
                if (piece && !HasPlaceNamed(g.AllEmpty, piece->Name()))
                    check.Fail("AllEmpty",
                               "a place named \"" + piece->Name() + "\" for AllItem[" + std::to_string(i) + "]");
            }
            RequireFinger(check, g.Finger);
            if (!g.Boat) check.Fail("Boat", "\"#id\" of the boat that sails away");
            if (!g.Object().Get<Level2Spawn>()) check.Fail("", "Level2Spawn on the same object");
        });
    r.Add<Level2Spawn>("Level2Spawn")
        .Field("SpawnPositionVector", &Level2Spawn::SpawnPositionVector)
        .Field("_scale", &Level2Spawn::_scale)
        .Field("_scaleWindows3", &Level2Spawn::_scaleWindows3)
        .Field("_scaleWindows1", &Level2Spawn::_scaleWindows1)
        .Check([](const Level2Spawn& s, ContentCheck& check) {
            check.RequireAllSet(s.SpawnPositionVector, "SpawnPositionVector");
            // Every piece is spawned at the start and there is no refill.
            const auto* global = s.Object().Get<Level2Global>();
            if (!global)
                check.Fail("", "Level2Global on the same object");
            else if (s.SpawnPositionVector.Count() != global->AllItem.Count())
                check.Fail("SpawnPositionVector",
                           "exactly one slot for each of the " + std::to_string(global->AllItem.Count()) +
                               " pieces in Level2Global.AllItem, got " + std::to_string(s.SpawnPositionVector.Count()));
            RequireScaleMarker(s._scale, "_scale", check);
            RequireScaleMarker(s._scaleWindows3, "_scaleWindows3", check);
            RequireScaleMarker(s._scaleWindows1, "_scaleWindows1", check);
        });
    r.Add<Level2Mouse>("Level2Mouse").OnePerScene()
        .Field("_normalScale", &Level2Mouse::_normalScale)
        .Field("_normalScaleWindows3", &Level2Mouse::_normalScaleWindows3)
        .Field("_normalScaleWindows1", &Level2Mouse::_normalScaleWindows1)
        .Check([](const Level2Mouse& m, ContentCheck& check) {
            RequireScaleMarker(m._normalScale, "_normalScale", check);
            RequireScaleMarker(m._normalScaleWindows3, "_normalScaleWindows3", check);
            RequireScaleMarker(m._normalScaleWindows1, "_normalScaleWindows1", check);
        });
}

}  // namespace lh
