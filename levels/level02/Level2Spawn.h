#pragma once
// Level 2's spawner: at the start it puts every piece of the shuffled queue into a slot, at its slot size.

#include <string>

#include "Component.h"
#include "List.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class Level2Spawn : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // the slots: one piece is placed at each, in order
    List<ObjectRef> SpawnPosition;        // the pieces placed, in slot order; a new list at the start step
    ObjectRef _scale;                     // its world scale is the slot size of an ordinary piece
    ObjectRef _scaleWindows3;             // the same for "Window3"
    ObjectRef _scaleWindows1;             // the same for "Window1"

    void OnStart() override;

private:
    Vec3 SlotScale(const std::string& piece) const;
};

}  // namespace lh
