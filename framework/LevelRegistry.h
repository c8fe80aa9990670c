#pragma once
// Registering the components that every drag level has, with the fields and content checks they share;
// a level adds its own fields to the returned builder and its own checks in `more`.

#include <functional>
#include <string>

#include "List.h"
#include "Ref.h"
#include "Registry.h"
#include "framework/Direction.h"
#include "framework/DragController.h"
#include "framework/LevelContent.h"
#include "framework/SlotSpawner.h"
#include "framework/WinBobbles.h"

namespace lh {

// The pieces of a level scene, declared on its controller's registration: the controller once in the
// scene, and beside it exactly one victory show, one registry and (where the level drags) one pointer
// controller. The loader checks them for every scene that holds the controller.
enum class Pointer { Drags, Taps };
template <class C>
TypeBuilder<C>& DeclareLevelPieces(TypeBuilder<C>& type, Pointer pointer) {
    // One on an object, also where a level has one on each of several objects: two would count each
    // move twice.
    type.OnePerScene()
        .OnePerObject()
        .template NeedsOneInScene<WinBobbles>("WinBobbles")
        .template NeedsOneInScene<Direction>("Direction");
    if (pointer == Pointer::Drags) type.template NeedsOneInScene<DragController>("pointer controller");
    return type;
}

// An authored list of a drag level's controller C, with what its entries must carry.
template <class C, class Needs>
struct NeedsList {
    std::string field;
    List<ObjectRef> C::*list;
    Needs needs{};
};
template <class C>
using ItemList = NeedsList<C, ItemNeeds>;  // the items a press picks
template <class C>
using TargetList = NeedsList<C, TargetNeeds>;  // the targets the items are dropped on

// Registers the controller C of a level (a HintController) under `name`, with the pieces its scene holds
// once and its "Finger" field. The level's own checks in `check` run first; then Finger must be the
// scene's only hint finger.
template <class C>
TypeBuilder<C> AddLevelController(ComponentRegistry& r, const std::string& name, Pointer pointer,
                                  std::function<void(const C&, ContentCheck&)> check) {
    TypeBuilder<C> type = r.Add<C>(name);
    DeclareLevelPieces(type, pointer).Fields(LH_MEMBERS(C, Finger)).PlaysALevel();
    type.Check([check](const C& c, ContentCheck& cc) {
        if (check) check(c, cc);
        RequireFinger(cc, c.Finger);
    });
    return type;
}

// The definition of the level whose controller is `c`: its authored facts in a data-only level, else
// the controller's static `Definition`.
template <class C>
LevelDefinition DefinitionOf(const C& c) {
    if constexpr (requires { c.Facts(); })
        return c.Facts();
    else
        return C::Definition;
}

// Registers the controller C of a drag level (with its definition, see DefinitionOf) as above, with its two lists
// checked against the definition: pickable items, targets and, where the keys are authored, every item's
// key carried by a target. Then `more`, the level's own checks, runs.
template <class C>
TypeBuilder<C> AddLevelController(ComponentRegistry& r, const std::string& name, ItemList<C> items,
                                  TargetList<C> targets, std::function<void(const C&, ContentCheck&)> more = {}) {
    auto lists = [items, targets, more](const C& c, ContentCheck& check) {
        const LevelDefinition level = DefinitionOf(c);
        RequireDraggables(check, level, c.*items.list, items.field, items.needs);
        RequireTargets(check, level, c.*targets.list, targets.field, targets.needs);
        if (targets.needs.authoredKeys)
            RequireKeysCovered(check, level, c.*items.list, items.field, c.*targets.list, targets.field);
        if (more) more(c, check);
    };
    return AddLevelController<C>(r, name, Pointer::Drags, lists)
        .Field(items.field, items.list)
        .Field(targets.field, targets.list);
}

// Registers the slot spawner S with its authored SpawnPositionVector and SpawnPosition, checked for a
// set marker per slot. Then `more`, the level's own checks, runs.
template <class S>
TypeBuilder<S> AddSlotSpawner(ComponentRegistry& r, const std::string& name,
                              std::function<void(const S&, ContentCheck&)> more = {}) {
    TypeBuilder<S> type = r.Add<S>(name);
    // Two on one object would both fill the same slots.
    type.OnePerObject().Fields(LH_MEMBERS(S, SpawnPositionVector, SpawnPosition));
    type.Check([more](const S& s, ContentCheck& check) {
        RequireMarkerPerSlot(check, s.SpawnPositionVector, "SpawnPositionVector", s.SpawnPosition.Count(),
                             "SpawnPosition");
        if (more) more(s, check);
    });
    return type;
}

}  // namespace lh
