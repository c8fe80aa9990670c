#include "ActiveTree.h"

#include "SceneObject.h"

namespace lh {

namespace {
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* child : o.Children())
        if (child->ActiveSelf() && !child->Destroyed()) Collect(*child, out);
}
}  // namespace

std::vector<SceneObject*> ActiveTree(SceneObject& root) {
    std::vector<SceneObject*> out;
    Collect(root, out);
    return out;
}

SceneObject* FindInActiveTree(SceneObject& root, std::string_view name) {
    for (SceneObject* o : ActiveTree(root))
        if (o->Name() == name) return o;
    return nullptr;
}

}  // namespace lh
