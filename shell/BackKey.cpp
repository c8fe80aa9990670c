/*
 * Compares scene names with the catalogue's, so a level in its unlisted part goes back to level
 * select too.
 */
#include "BackKey.h"

#include <string>

#include "World.h"

namespace lh {

void BackKey(World& world) {
    const SceneCatalogue& catalogue = world.Catalogue();
    const std::string& scene = world.SceneName();
    if (scene == catalogue.boot || scene == catalogue.levelSelect) return;
    world.LoadScene(catalogue.levelSelect);
}

}  // namespace lh
