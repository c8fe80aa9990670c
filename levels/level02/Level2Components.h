#pragma once

#include "Registry.h"

namespace lh {

// Level 2's components with their authored fields and the content the level relies on.
void RegisterLevel2Components(ComponentRegistry& registry);

}  // namespace lh
