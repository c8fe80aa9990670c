#include "Level0Mouse.h"

#include "Level0Global.h"
#include "Level0Spawn.h"
#include "SceneObject.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh {

// The spawner sits on the same object. The refill looks for the slot that held the item, so the item is switched off only afterwards.
void Level0Mouse::Dropped(SceneObject& item, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    Level0Spawn& spawner = *Object().Get<Level0Spawn>();
    for (int slot = 0; slot < spawner.SpawnPosition.Count(); ++slot)
        if (spawner.SpawnPosition[slot].Get() == &item) spawner.SpawnItem(slot);
    item.SetActive(false);
    WinBobbles::Victory -= 1;
}

}  // namespace lh
