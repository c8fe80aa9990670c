#pragma once
// Level 2's spawner: at the start it puts every piece of the shuffled queue into a slot, at its slot size.

#include <string>

#include "Math.h"
#include "Ref.h"
#include "framework/SlotSpawner.h"

namespace lh {

// SpawnPositionVector: the slots, one piece placed at each, in order; SpawnPosition: the pieces placed,
// in slot order, a new list at the start step.
class Level2Spawn : public SlotSpawner {
public:
    ObjectRef _scale;          // its world scale is the slot size of an ordinary piece
    ObjectRef _scaleWindows3;  // the same for "Window3"
    ObjectRef _scaleWindows1;  // the same for "Window1"

    void OnStart() override;

private:
    Vec3 SlotScale(const std::string& piece) const;
};

}  // namespace lh
