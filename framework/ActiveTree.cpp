#include "ActiveTree.h"

#include "SceneObject.h"

namespace lh {

namespace {
// Visits the object and then its active descendants in order until `visit` returns true; true when it
// did.
template <class Visit>
bool Walk(SceneObject& object, Visit& visit) {
    if (visit(object)) return true;
    for (SceneObject* child : object.Children())
        if (child->ActiveSelf() && !child->Destroyed() && Walk(*child, visit)) return true;
    return false;
}
}  // namespace

SceneObject* FindInActiveTree(SceneObject& root, std::string_view name) {
    SceneObject* found = nullptr;
    auto named = [&](SceneObject& o) {
        if (o.Name() != name) return false;
        found = &o;
        return true;
    };
    Walk(root, named);
    return found;
}

List<ObjectRef> ActiveTree(SceneObject& root) {
    List<ObjectRef> tree;
    auto collect = [&](SceneObject& o) {
        tree.Add(&o);
        return false;
    };
    Walk(root, collect);
    return tree;
}

}  // namespace lh
