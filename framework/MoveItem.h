#pragma once
// A draggable item: it slides from its offset position to its home when it appears, and spins while it
// sits on the "Star" layer.

#include "Component.h"
#include "Math.h"

namespace lh {

class MoveItem : public Component {
public:
    // 1 = free: the slide-in may go on and a spinning item turns. Anything else stops the slide-in for
    // good and pauses the spin. Pointer controllers set 0 when the item is pressed.
    int State = 1;
    Vec3 StartPosition;  // the item's home: where it stood when its start step ran

    void OnStart() override;

private:
    Routine StartMove();
    Routine Rotation();
    Vec3 SpawnPosition;  // home plus the scene's offset: where the item is first shown
};

}  // namespace lh
