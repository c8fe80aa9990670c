#include "Level4Mouse.h"

#include "Collider.h"
#include "Level4Global.h"
#include "Level4Spawn.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ActiveTree.h"
#include "framework/SoundClickItem.h"
#include "framework/Spawning.h"
#include "framework/Stepping.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr float GlideStep = 0.1f;
constexpr double GlideWait = 0.01;
constexpr float BubblesDepth = 0.5f;
constexpr float BubblesTiltX = -90.0f, BubblesTiltY = -40.0f;
const char* const WaterTag = "Water";
const char* const DogName = "Dog";

void ShowSprite(SceneObject& o) {
    if (auto* picture = o.Get<SpriteRenderer>()) picture->visible = true;
}
}  // namespace

// A zone of the right kind without a slot of the animal's name leaves the animal where it was dropped,
// free to be picked up again.
void Level4Mouse::Dropped(SceneObject& animal, SceneObject& zone) {
    SceneObject* slot = FindInActiveTree(zone, animal.Name());
    if (!slot) return;
    // A gliding animal cannot be picked up again.
    if (auto* collider = animal.Get<Collider>()) collider->enabled = false;
    StartRoutine(MoveAnimal(slot, &animal));
    if (SceneObject* spawnerObject = Level4Global::_level4Spawn.Get())
        if (auto* spawner = spawnerObject->Get<Level4Spawn>()) spawner->SearchFreeSpace(animal.Name());
}

// The counter falls when the animal has arrived, not at the drop.
Routine Level4Mouse::MoveAnimal(ObjectRef item, ObjectRef animal) {
    if (auto* click = item->Get<SoundClickItem>()) click->Play();
    Level4Global::AllCollected.Add(item);
    co_await MoveTo(animal, item, GlideStep, GlideWait);
    SceneObject* slot = item.Get();
    if (!slot) co_return;
    if (slot->Tag() == WaterTag)
        SpawnEffect(GetWorld(), "Bubbles", slot->Position() + Vec3{0, 0, BubblesDepth},
                    Quat::Euler(BubblesTiltX, BubblesTiltY, 0));
    if (slot->Name() == DogName)
        for (ObjectRef& part : ActiveTree(*slot))
            if (part) ShowSprite(*part);
    ShowSprite(*slot);
    if (animal) animal->SetActive(false);
    WinBobbles::Victory -= 1;
}

}  // namespace lh
