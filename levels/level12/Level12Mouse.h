#pragma once
// A figure of level 12: tapped while its target is called, it clicks, sparkles, flies to the target and
// takes on its size; the eighth landing makes every figure pop and wins the level.

#include "Ref.h"
#include "framework/TapItem.h"

namespace lh {

class Level12Mouse : public TapItem {
public:
    Level12Mouse();

    // The click and the sparkles at the figure.
    void Particle();
    Routine MoveItem(ObjectRef item, ObjectRef target);
    Routine ScaleItem(ObjectRef item, ObjectRef target);
    // What follows the landing on target number `count`.
    Routine Particle2(int count);
    // The final pop of one figure: up to one and a half times its size and back.
    Routine Win(ObjectRef item);

protected:
    bool Tapped() override;
};

}  // namespace lh
