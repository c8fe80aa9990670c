#pragma once

#include "Registry.h"

namespace lh {

// Level 9's components with their authored fields and the content the level relies on.
void RegisterLevel9Components(ComponentRegistry& registry);

}  // namespace lh
