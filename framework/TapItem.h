#pragma once
// The tap pattern of the tap levels: an object reacts to a press on its own collider. The level decides
// what a tap does and whether it counts; a tap that counts raises the level's idle flag, so the hint's
// count restarts and a running finger is parked.

#include "Collider.h"
#include "Component.h"

namespace lh {

class TapItem : public Component {
public:
    void OnPress() final;

protected:
    explicit TapItem(int& waitHint);
    // The level's answer to a tap on this object; false when the tap does nothing at all.
    virtual bool Tapped() = 0;
    // The object's own collider, which takes the taps; null only in content the checks reject.
    Collider* OwnCollider() const;
    // Switches the object's collider off or on: an object that is off takes no taps.
    void SetTappable(bool on);

private:
    int* waitHint;
};

}  // namespace lh
