#pragma once
// The facts of one level that its pointer controller, its idle hint, its content checks and its tests
// all read, written once per level as a constant with designated initializers:
//
//   static constexpr LevelDefinition Definition{.match = LevelDefinition::MatchBy::Tag};
//
// Layers are named as in assets/project.json, which alone gives their numbers.

#include <string_view>

#include "List.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class SceneObject;
class World;

struct LevelDefinition {
    enum class MatchBy { Name, Tag };
    enum class Home { StartPosition, CurrentPosition };

    std::string_view itemLayer = "Items";      // the layer whose objects a press picks
    std::string_view targetLayer = "Targets";  // the layer whose objects a drop lands on
    MatchBy match = MatchBy::Name;             // what an item and its target share
    Vec3 park{0, 10, 0};                       // the hint finger's resting place, outside the play area
    // Where a failed drop sends the item: its MoveItem home (where it was picked, for an item without
    // MoveItem), or where it was picked.
    Home home = Home::StartPosition;
    bool pressStopsItem = true;  // a press sets the picked item's MoveItem.State to 0

    // Layer numbers from the world's project file; -1 when the project names no such layer.
    int ItemLayer(const World& world) const;
    int TargetLayer(const World& world) const;
    // Query masks of those layers; 0 (nothing) for a layer the project does not name.
    int ItemMask(const World& world) const;
    int TargetMask(const World& world) const;

    // Whether `item` and `target` share the level's match key.
    bool Matches(const SceneObject& item, const SceneObject& target) const;
    // The first entry of `targets` that matches `item`, in list order; null when none does.
    SceneObject* TargetOf(const SceneObject& item, const List<ObjectRef>& targets) const;
};

// The first entry of `slots` that is set and active in the scene, in slot order; null when none is.
SceneObject* FirstActive(const List<ObjectRef>& slots);

}  // namespace lh
