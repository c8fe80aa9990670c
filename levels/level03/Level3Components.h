#pragma once

#include "Registry.h"

namespace lh {

// Level 3's components with their authored fields and the content the level relies on.
void RegisterLevel3Components(ComponentRegistry& registry);

}  // namespace lh
