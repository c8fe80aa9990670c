#pragma once
// A diagnostic of the boot scene: writes the device's system language to the debug log once.

#include "Component.h"

namespace lh {

class Test : public Component {
public:
    // Start step: one debug log line with the system language, as the platform names it.
    void OnStart() override;
};

}  // namespace lh
