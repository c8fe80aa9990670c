#include "MoveItem.h"

#include "Direction.h"
#include "SceneObject.h"
#include "Stepping.h"
#include "World.h"

namespace lh {

namespace {
constexpr float SlideStep = 0.02f;
constexpr double SlideWait = 0.01;
constexpr float SpinDegrees = 5.0f;
constexpr double SpinWait = 0.05;
}  // namespace

void MoveItem::OnStart() {
    StartPosition = Object().Position();
    SpawnPosition = StartPosition + Direction::directionStatic;
    Object().SetPosition(SpawnPosition);
    if (Object().Layer() == GetWorld().LayerByName("Star")) StartRoutine(Rotation());
    StartRoutine(StartMove());
}

// Each step also puts the item at depth 0, so an item whose home lies at another depth never arrives:
// it rests at its home's x and y and the slide keeps running until the item is first pressed.
Routine MoveItem::StartMove() {
    for (;;) {
        Vec3 p = Object().Position();
        if (PositionsEqual(p, StartPosition) || State != 1) co_return;
        Object().SetPosition(StepTowardInPlane(p, StartPosition, SlideStep, 0));
        co_await Wait(SlideWait);
    }
}

// Runs for the item's life; a tick while the item is held only waits, so the spin resumes when the
// item is free again.
Routine MoveItem::Rotation() {
    for (;;) {
        if (State == 1) Object().SetRotation(Object().Rotation() * Quat::AroundZ(SpinDegrees));
        co_await Wait(SpinWait);
    }
}

}  // namespace lh
