/*
 * Compares the current scene's name with two catalogue names and returns early on a match; any
 * other name leads to level select.
 */
#include "BackKey.h"

#include <string>

#include "LoadingSceneBtn.h"
#include "World.h"

namespace lh {

void BackKey(World& world) {
    using O = LoadingSceneBtn::OPTIONS;
    const std::string& scene = world.SceneName();
    if (scene == LoadingSceneBtn::SceneName(O::MainMenu) || scene == LoadingSceneBtn::SceneName(O::SellectScene))
        return;
    world.LoadScene(std::string(LoadingSceneBtn::SceneName(O::SellectScene)));
}

}  // namespace lh
