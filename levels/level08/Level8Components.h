#pragma once

#include "Registry.h"

namespace lh {

// Level 8's components with their authored fields and the content the level relies on.
void RegisterLevel8Components(ComponentRegistry& registry);

}  // namespace lh
