#pragma once
// Every component type of the game, registered in one place at start-up.

#include "Registry.h"

namespace lh {

// The engine's own components and every component of the shell, the framework and the levels.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace lh
