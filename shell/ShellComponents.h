#pragma once
// The shell's component types: boot, scene catalogue and level buttons, music and mute, screen fitting
// and the decorative spin.

#include "Registry.h"

namespace lh {

// Adds StartGame, LoadingSceneBtn, Test, Music, Sound, Resolution and Rotation360 to the registry.
void RegisterShellComponents(ComponentRegistry& registry);

}  // namespace lh
