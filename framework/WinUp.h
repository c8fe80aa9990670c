#pragma once
// A small hop of a collected piece when its level is solved: up one unit and back.

#include "Component.h"

namespace lh {

class WinUp : public Component {
public:
    // The hop, to be run by the caller on its own controller; it moves this component's object.
    Routine Win();
};

}  // namespace lh
