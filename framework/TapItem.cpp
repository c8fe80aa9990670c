/*
 * Lets Tapped decide whether a press raises the idle flag and is claimed.
 */
#include "TapItem.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

// Only the address is kept, so the flag must outlive the item.
TapItem::TapItem(int& flag) : waitHint(&flag) {}

void TapItem::OnPress() {
    if (!Tapped()) return;
    *waitHint = 1;
    GetWorld().ClaimPress();
}

Collider* TapItem::OwnCollider() const {
    return Object().Get<Collider>();
}

void TapItem::SetTappable(bool on) {
    if (Collider* collider = OwnCollider()) collider->enabled = on;
}

}  // namespace lh
