#pragma once
// Registers what every level shares: the registry, the draggable item, the click, the victory show, and
// the components of a drag level made of data only.

#include "Registry.h"

namespace lh {

void RegisterFrameworkComponents(ComponentRegistry& registry);
// DragLevel, DragLevelSpawn and DragLevelMouse with their fields and content checks.
void RegisterDragLevel(ComponentRegistry& registry);

}  // namespace lh
