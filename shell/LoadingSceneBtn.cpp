/*
 * Turns the button's catalogue place into a scene name when clicked.
 */
#include "LoadingSceneBtn.h"

#include "World.h"

namespace lh {

void LoadingSceneBtn::LoadingScene() {
    GetWorld().LoadScene(GetWorld().Catalogue().SceneAt(NameScene));
}

}  // namespace lh
