#pragma once

#include "Registry.h"

namespace lh {

// Level 5's components with their authored fields and the content the level relies on.
void RegisterLevel5Components(ComponentRegistry& registry);

}  // namespace lh
