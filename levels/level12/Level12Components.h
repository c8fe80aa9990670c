#pragma once

#include "Registry.h"

namespace lh {

// Level 12's components with their authored fields and the content the level relies on.
void RegisterLevel12Components(ComponentRegistry& registry);

}  // namespace lh
