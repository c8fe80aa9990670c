#pragma once

#include "Registry.h"

namespace lh {

// Level 1's components with their authored fields and the content the level relies on.
void RegisterLevel1Components(ComponentRegistry& registry);

}  // namespace lh
