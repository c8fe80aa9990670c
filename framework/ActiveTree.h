#pragma once
// An object and its active descendants, parent before children, as the levels walk them to find a slot
// by name or to hide a container's contents in turn.

#include <string_view>
#include <vector>

namespace lh {

class SceneObject;

// `root` first, then each child whose own active flag is on, depth first in child order; an inactive
// child's subtree is left out.
std::vector<SceneObject*> ActiveTree(SceneObject& root);
// The first object of that name in ActiveTree(root), or null.
SceneObject* FindInActiveTree(SceneObject& root, std::string_view name);

}  // namespace lh
