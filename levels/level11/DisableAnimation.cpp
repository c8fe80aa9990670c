#include "DisableAnimation.h"

#include "Animator.h"
#include "Level11.h"
#include "SceneObject.h"

namespace lh {

// Either half is skipped when there is nothing for it: no animator here, or no scale marker yet.
void DisableAnimation::OnActivate() {
    if (auto* animator = Object().Get<Animator>()) animator->enabled = false;
    if (SceneObject* marker = Level11::_scaleStatic.Get()) Object().SetLocalScale(marker->WorldScale());
}

}  // namespace lh
