#pragma once

#include "Registry.h"

namespace lh {

// Level 7's components with their authored fields and the content the level relies on.
void RegisterLevel7Components(ComponentRegistry& registry);

}  // namespace lh
