#include "GameComponents.h"

namespace lh {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
}

}  // namespace lh
