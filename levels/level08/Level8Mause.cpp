/*
 * Handles the drag of a puzzle piece: its sorting order follows its state, and a correct drop
 * fixes it on its place and counts it off on the parent animal. The last piece sets the flag that
 * Level8::Move polls.
 */
#include "Level8Mause.h"

#include "Collider.h"
#include "Level8.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "framework/SoundClickItem.h"

namespace lh {

namespace {
// The held piece ranks highest, a missed one next and a placed one lowest.
constexpr int HeldOrder = 3;
constexpr int PlacedOrder = 1;
constexpr int MissedOrder = 2;

void SetOrder(SceneObject& piece, int order) {
    if (auto* sprite = piece.Get<SpriteRenderer>()) sprite->sortingOrder = order;
}
}  // namespace

Level8Mause::Level8Mause()
    : DragController({.level = Level8::Definition, .waitHint = IdleFlag::OfItem(&Level8::WaitHintOf)}) {}

void Level8Mause::Picked(SceneObject& piece) {
    SetOrder(piece, HeldOrder);
}

// The placed piece takes no more presses and no longer counts as loose for the hint.
void Level8Mause::Dropped(SceneObject& piece, SceneObject& place) {
    if (auto* click = place.Get<SoundClickItem>()) click->Play();
    if (auto* box = piece.Get<BoxCollider>()) box->enabled = false;
    SetOrder(piece, PlacedOrder);
    piece.SetPosition(place.Position());
    if (Level8* animal = piece.Parent() ? piece.Parent()->Get<Level8>() : nullptr) {
        animal->CountItem -= 1;
        // From a count of 3, the drops leave 2, 1 and 0, and only the third sets end.
        if (animal->CountItem == 0) animal->end = 1;
    }
}

void Level8Mause::Missed(SceneObject& piece) {
    SetOrder(piece, MissedOrder);
}

}  // namespace lh
