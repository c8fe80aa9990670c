#pragma once

#include "Registry.h"

namespace lh {

// Level 6's components with their authored fields and the content the level relies on.
void RegisterLevel6Components(ComponentRegistry& registry);

}  // namespace lh
