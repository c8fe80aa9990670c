#include "Level8MoveItem.h"

#include "Collider.h"
#include "Level8.h"
#include "SceneObject.h"
#include "framework/Stepping.h"

namespace lh {

namespace {
constexpr float FlightStep = 0.05f;
constexpr double FlightWait = 0.01;
}  // namespace

// A dragged piece is still pulled toward its spawn point, but once it is placed (its collider off) the
// flight ends: it would pull the piece off its place otherwise.
Routine Level8MoveItem::Move(int count) {
    SceneObject& piece = Object();
    Level8* animal = piece.Parent() ? piece.Parent()->Get<Level8>() : nullptr;
    if (!animal) co_return;
    Vec3 target = animal->AllSpawn[count]->Position();
    piece.SetName(animal->AllPlace[count]->Name());
    auto* box = piece.Get<BoxCollider>();
    while (box && box->enabled && MoveStep(piece, target, FlightStep)) co_await Wait(FlightWait);
}

}  // namespace lh
