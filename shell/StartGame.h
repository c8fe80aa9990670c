#pragma once
// The boot scene's timer: the boot picture stays a few seconds, then level select comes.

#include "Component.h"

namespace lh {

class StartGame : public Component {
public:
    // Start step: asks for Game once the boot picture has been shown long enough.
    void OnStart() override;
    // Loads level select.
    void Game();
};

}  // namespace lh
