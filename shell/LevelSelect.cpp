/*
 * Clones the button template once per catalogue level; the index ties together a level's entry,
 * its grid cell and its place in the catalogue.
 */
#include "LevelSelect.h"

#include <string>

#include "LevelGrid.h"
#include "LoadingSceneBtn.h"
#include "SceneObject.h"
#include "UiImage.h"
#include "World.h"

namespace lh {

void LevelSelect::OnCreate() {
    SceneObject* original = Button.Get();
    if (!original) return;
    World& world = GetWorld();
    const SceneCatalogue& catalogue = world.Catalogue();
    std::vector<LevelCell> cells = LevelGrid(static_cast<int>(catalogue.levels.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        SceneObject* button =
            world.Clone(*original, {cells[i].center.x, cells[i].center.y, 0}, Quat{}, Object().Parent());
        button->SetName("Level" + std::to_string(i + 1) + "Button");
        UiImage* image = button->Get<UiImage>();
        image->sprite = world.Sprites().Find(catalogue.levels[i].button);
        image->size = {cells[i].size, cells[i].size};
        // Places count the scenes before the levels, names count from 1: index 3 is "Level4Button"
        // but gets place FirstLevel + 3.
        button->Get<LoadingSceneBtn>()->NameScene = SceneCatalogue::FirstLevel + static_cast<int>(i);
    }
}

}  // namespace lh
