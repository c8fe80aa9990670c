#include "Level9Mouse.h"

#include "Level9Global.h"
#include "Level9Spawn.h"
#include "SceneObject.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh {

// The item is switched off before the refill, so its own slot counts as free.
void Level9Mouse::Dropped(SceneObject& item, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    item.SetActive(false);
    if (SceneObject* spawnerObject = Level9Global::_level9Spawn.Get())
        if (auto* spawner = spawnerObject->Get<Level9Spawn>()) spawner->SearchFreePlace();
    WinBobbles::Victory -= 1;
}

}  // namespace lh
