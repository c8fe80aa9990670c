#pragma once

#include "Registry.h"

namespace lh {

// Level 10's components with their authored fields and the content the level relies on.
void RegisterLevel10Components(ComponentRegistry& registry);

}  // namespace lh
