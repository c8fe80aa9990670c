#pragma once
// Content checks that the levels share, run when a scene loads: each reports the first field that breaks
// a bound the level's rules rely on, by its field name and what it must hold.

#include <string>

#include "List.h"
#include "Ref.h"
#include "Registry.h"
#include "framework/LevelDefinition.h"

namespace lh {

// What a pickable item must carry beyond a Sprite and a collider on the level's item layer.
struct ItemNeeds {
    bool moveItem = true;  // false where the level moves its items itself
};
// What a drop target must carry beyond a collider on the level's target layer.
struct TargetNeeds {
    bool click = true;     // a SoundClickItem, where a correct drop clicks on the target
    bool picture = false;  // a Sprite, where the target shows the dropped item's picture
    // The targets carry the items' match keys as authored; false where the level hands out the keys as
    // it runs (a target renamed for each task, copies tagged for each stage) or checks them itself.
    bool authoredKeys = true;
};

// Every entry set, carrying a Sprite, a collider and (by `needs`) MoveItem, on the definition's item layer.
void RequireDraggables(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& items,
                       const std::string& field, ItemNeeds needs = {});
// Every entry set and authored active, carrying a collider and what `needs` says, on the definition's
// target layer.
void RequireTargets(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& targets,
                    const std::string& field, TargetNeeds needs = {});
// Every set item's match key (name or tag, by the definition) is carried by some entry of `targets`.
void RequireKeysCovered(ContentCheck& check, const LevelDefinition& level, const List<ObjectRef>& items,
                        const std::string& itemsField, const List<ObjectRef>& targets, const std::string& targetsField);
// At least `least` entries; `what` names them and says which rule counts on them ("slots (…)").
void RequireAtLeast(ContentCheck& check, const List<ObjectRef>& list, const std::string& field, int least,
                    const std::string& what);
// A set marker for each of the `slots` entries of the field `slotsField`.
void RequireMarkerPerSlot(ContentCheck& check, const List<ObjectRef>& markers, const std::string& field, int slots,
                          const std::string& slotsField);
// Every set entry lies at depth 0, where items slide in and come to rest.
void RequireAtDepthZero(ContentCheck& check, const List<ObjectRef>& markers, const std::string& field);
// The reference is set; `what` says what it must name ("the object whose scale the items take").
void RequireSet(ContentCheck& check, const ObjectRef& ref, const std::string& field, const std::string& what);
void RequireFinger(ContentCheck& check, const ObjectRef& finger);

// The component of type C on the same object as `on`; reports "<typeName> on the same object" and gives
// null when there is none.
template <class C>
C* RequireOnSameObject(ContentCheck& check, const Component& on, const std::string& typeName) {
    C* c = on.Object().Get<C>();
    if (!c) check.Fail("", typeName + " on the same object");
    return c;
}

}  // namespace lh
