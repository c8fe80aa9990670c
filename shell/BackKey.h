#pragma once
// What the back key (Android's back button) does in the game.

namespace lh {

class World;

// From a level, back goes to level select; on the boot and level-select screens it does nothing, so a
// child pressing it there stays in the game. The load happens between frames, like any scene load.
void BackKey(World& world);

}  // namespace lh
