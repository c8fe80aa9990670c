#pragma once

#include "Registry.h"

namespace lh {

// Level 11's components with their authored fields and the content the level relies on.
void RegisterLevel11Components(ComponentRegistry& registry);

}  // namespace lh
