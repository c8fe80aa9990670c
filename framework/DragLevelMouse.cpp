#include "DragLevelMouse.h"

#include "DragLevel.h"
#include "DragLevelSpawn.h"
#include "SceneObject.h"
#include "SoundClickItem.h"
#include "WinBobbles.h"

namespace lh {

// The drag pattern reads the definition only from the start step on, once it holds the level's facts.
DragLevelMouse::DragLevelMouse() : DragController({.level = definition, .waitHint = DragLevel::WaitHint}) {}

void DragLevelMouse::OnStart() {
    if (const DragLevel* level = Object().Get<DragLevel>()) definition = level->Facts();
    DragController::OnStart();
}

// The refill looks for the slot that held the item, so the item is switched off only afterwards.
void DragLevelMouse::Dropped(SceneObject& item, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    if (DragLevelSpawn* spawner = Object().Get<DragLevelSpawn>())
        for (int slot = 0; slot < spawner->SpawnPosition.Count(); ++slot)
            if (spawner->SpawnPosition[slot].Get() == &item) spawner->SpawnItem(slot);
    item.SetActive(false);
    WinBobbles::Victory -= 1;
}

}  // namespace lh
