/*
 * Turns the authored enum value into a scene name for the world to load.
 */
#include "LoadingSceneBtn.h"

#include <string>

#include "World.h"

namespace lh {

void LoadingSceneBtn::LoadingScene() {
    GetWorld().LoadScene(std::string(SceneName(NameScene)));
}

}  // namespace lh
