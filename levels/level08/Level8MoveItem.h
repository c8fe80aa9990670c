#pragma once
// A puzzle piece of level 8: takes the name of its place and flies out to its spawn point when its
// animal opens.

#include "Component.h"
#include "Ref.h"

namespace lh {

class Level8MoveItem : public Component {
public:
    ObjectRef _game;  // the object that carries Level8Mause; no rule depends on it

    // Flies the piece out to spawn point `count` of its animal. A piece placed on the way stays placed.
    Routine Move(int count);
};

}  // namespace lh
