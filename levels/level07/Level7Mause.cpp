/*
 * Finishes a task: the fifth target takes on the dropped item's picture, and NextFigure tells the
 * round loop to go on.
 */
#include "Level7Mause.h"

#include "Level7Global.h"
#include "Level7Spawn.h"
#include "SceneObject.h"
#include "framework/SoundClickItem.h"

namespace lh {

void Level7Mause::Dropped(SceneObject& item, SceneObject& target) {
    if (auto* click = target.Get<SoundClickItem>()) click->Play();
    Level7Spawn::ShowOn(target, item);
    item.SetActive(false);
    Level7Global::NextFigure = 1;
}

}  // namespace lh
