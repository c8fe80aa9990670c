#include "GameComponents.h"

#include "framework/FrameworkComponents.h"
#include "levels/level01/Level1Components.h"
#include "shell/ShellComponents.h"

namespace lh {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    RegisterShellComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterLevel1Components(registry);
}

}  // namespace lh
