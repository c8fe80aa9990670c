#include "Level3Mouse.h"

#include "Level3Global.h"
#include "SceneObject.h"
#include "framework/SoundClickItem.h"

namespace lh {

// The controller fills the slot and chooses the next shape at its next frame step.
void Level3Mouse::Dropped(SceneObject& shape, SceneObject& animal) {
    if (auto* click = animal.Get<SoundClickItem>()) click->Play();
    shape.SetActive(false);
    Level3Global::NextFigure = 1;
    Level3Global::ThreeFiguresComplete += 1;
}

}  // namespace lh
