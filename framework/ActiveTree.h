#pragma once
// An object's active tree: the object itself, then its descendants that are active in the scene, parent
// before children and children in their order; the subtree below an inactive child is left out. Only the
// descendants' own flags are read, so the walk also serves content checks before the scene starts.

#include <string_view>

#include "List.h"
#include "Ref.h"

namespace lh {

class SceneObject;

// The first object of `root`'s active tree, in that order, named exactly `name`; nullptr when none is.
// The pointer is for the current call only.
SceneObject* FindInActiveTree(SceneObject& root, std::string_view name);

// `root`'s active tree in that order, `root` first: handles that read as empty once their object is
// destroyed, so the walk can be kept across waits.
List<ObjectRef> ActiveTree(SceneObject& root);

}  // namespace lh
