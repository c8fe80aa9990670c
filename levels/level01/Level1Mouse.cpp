/*
 * Completes a correct drop: bubbles appear at the shadow, the shadow takes the animal's picture,
 * the slot the animal came from is refilled, and the victory counter goes down by one.
 */
#include "Level1Mouse.h"

#include "Level1Global.h"
#include "Level1Spawn.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr float BubblesDepth = 0.5f;
constexpr float BubblesTiltX = -90.0f, BubblesTiltY = -40.0f;
}  // namespace

void Level1Mouse::Dropped(SceneObject& animal, SceneObject& shadow) {
    World& world = GetWorld();
    if (SceneObject* bubbles = world.Template("BubblesLevel1"))
        world.Clone(*bubbles, shadow.Position() + Vec3{0, 0, BubblesDepth}, Quat::Euler(BubblesTiltX, BubblesTiltY, 0));
    auto* shadowPicture = shadow.Get<SpriteRenderer>();
    auto* animalPicture = animal.Get<SpriteRenderer>();
    // If either object lacks a sprite renderer, the shadow keeps its own picture and the drop
    // still counts.
    if (shadowPicture && animalPicture) shadowPicture->sprite = animalPicture->sprite;
    if (auto* click = shadow.Get<SoundClickItem>()) click->Play();
    if (SceneObject* spawnerObject = Level1Global::Level1Spawn.Get()) {
        auto* spawner = spawnerObject->Get<Level1Spawn>();
        for (int i = 0; i < spawner->SpawnPosition.Count(); ++i) {
            SceneObject* inSlot = spawner->SpawnPosition[i].Get();
            // The slot is found by name, and the loop does not stop at the first match, so two
            // slots holding the same name would both be refilled.
            if (inSlot && inSlot->Name() == animal.Name()) spawner->SpawnAnimal(i);
        }
    }
    animal.SetActive(false);
    WinBobbles::Victory -= 1;
}

}  // namespace lh
