#pragma once

#include "Registry.h"

namespace lh {

// The template level's components with their authored fields and the content the level relies on.
void RegisterLevel0Components(ComponentRegistry& registry);

}  // namespace lh
