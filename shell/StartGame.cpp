#include "StartGame.h"

#include "World.h"

namespace lh {

namespace {
// The boot picture stays five seconds, then level select.
constexpr double BootSeconds = 5.0;
}  // namespace

void StartGame::OnStart() {
    Invoke(&StartGame::Game, BootSeconds);
}

void StartGame::Game() {
    GetWorld().LoadScene(GetWorld().Catalogue().levelSelect);
}

}  // namespace lh
