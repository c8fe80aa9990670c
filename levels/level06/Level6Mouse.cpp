/*
 * Settles where a dragged star ends up. A chest with room gets a scaled-down copy of the star's
 * picture as its child, then the star is switched off and the spawner asked to refill a slot. A
 * full chest turns the star away, and a missed star's MoveItem is set moving again.
 */
#include "Level6Mouse.h"

#include "Level6Chest.h"
#include "Level6Global.h"
#include "Level6Spawn.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"
#include "framework/Spawning.h"
#include "framework/WinBobbles.h"
#include "framework/WinUp.h"

namespace lh {

namespace {
constexpr float CopyScale = 0.75f;
constexpr float BubblesDepth = 2.5f;
constexpr float BubblesTiltX = -90.0f, BubblesTiltY = -40.0f;
}  // namespace

// The refused star goes back as after a miss.
bool Level6Mouse::Accepts(SceneObject&, SceneObject& chest) {
    auto* box = chest.Get<Level6Chest>();
    return box && !box->Full();
}

void Level6Mouse::Dropped(SceneObject& star, SceneObject& chest) {
    auto* box = chest.Get<Level6Chest>();
    World& world = GetWorld();
    if (auto* click = chest.Get<SoundClickItem>()) click->Play();
    // BusyPlaces doubles as the index of the next free point: with 2 taken, the copy goes to
    // CollectedThings[2] and the count becomes 3. This relies on Accepts having refused a full
    // chest.
    int k = box->BusyPlaces;
    SceneObject* copy = world.CreateObject(star.Name(), &chest);
    copy->SetLocalPosition(box->CollectedThings[k]);
    copy->SetLocalScale({CopyScale, CopyScale, 1});
    auto* picture = copy->Add<SpriteRenderer>();
    if (auto* starPicture = star.Get<SpriteRenderer>()) {
        picture->sprite = starPicture->sprite;
        picture->sortingOrder = starPicture->sortingOrder;
    }
    copy->Add<WinUp>();
    Level6Global::AllCollectedStars.Add(copy);
    Vec3 at = copy->Position();
    SpawnEffect(world, "Bubbles", {at.x, at.y, BubblesDepth}, Quat::Euler(BubblesTiltX, BubblesTiltY, 0));
    box->BusyPlaces += 1;
    // Has to come before SearchFreeSpace, which skips any slot whose star is still active and
    // would leave this one empty.
    star.SetActive(false);
    if (SceneObject* spawnerObject = Level6Global::_level6Spawn.Get())
        if (auto* spawner = spawnerObject->Get<Level6Spawn>()) spawner->SearchFreeSpace();
    WinBobbles::Victory -= 1;
}

// The spin stopped at the press resumes.
void Level6Mouse::Missed(SceneObject& star) {
    if (auto* move = star.Get<MoveItem>()) move->State = 1;
}

}  // namespace lh
