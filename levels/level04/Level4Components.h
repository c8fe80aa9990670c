#pragma once

#include "Registry.h"

namespace lh {

// Level 4's components with their authored fields and the content the level relies on.
void RegisterLevel4Components(ComponentRegistry& registry);

}  // namespace lh
