#pragma once
// Registers what every level shares: the registry, the draggable item, the click, the victory show.

#include "Registry.h"

namespace lh {

void RegisterFrameworkComponents(ComponentRegistry& registry);

}  // namespace lh
