#include "Level2Global.h"

#include "Level2Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level2Global::AllItemStatic;
int Level2Global::WaitHint = 0;

namespace {
const Vec3 BoatLeavesTo{-15.0f, 1.1f, 2.89f};  // far off the left edge of the screen
constexpr float SailStep = 0.1f;
constexpr double SailWait = 0.02;
constexpr float FingerInFrontOfPlace = 1.0f;
}  // namespace

Level2Global::Level2Global() : HintController({.level = Definition, .waitHint = WaitHint, .endsWhenWon = true}) {}

void Level2Global::OnCreate() {
    StartQueue(AllItem, AllItemStatic, ShuffleDraws::AllButLast, GetWorld().Rng());
    TargetBoat = BoatLeavesTo;
}

void Level2Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win2());
    }
}

// Runs alongside the victory show, whose bubbles begin a second after the win.
Routine Level2Global::Win2() {
    while (SceneObject* boat = Boat.Get()) {
        if (PositionsEqual(boat->Position(), TargetBoat)) co_return;
        boat->SetPosition(StepToward(boat->Position(), TargetBoat, SailStep));
        co_await Wait(SailWait);
    }
}

// Shows the first piece still in a slot, in slot order, moving onto its place. The finger ends one unit in
// front of the place, on the camera's side of the boat, wherever the boat lies in depth.
Routine Level2Global::Hint() {
    Vec3 start = ParkPosition();
    Vec3 end = ParkPosition();
    bool placeFound = false;
    if (SceneObject* piece = FirstActive(Object().Get<Level2Spawn>()->SpawnPosition)) {
        start = piece->Position();
        if (SceneObject* place = Definition.TargetOf(*piece, AllEmpty)) {
            Vec3 at = place->Position();
            end = {at.x, at.y, at.z - FingerInFrontOfPlace};
            placeFound = true;
        }
    }
    PlaceFinger(start);
    if (placeFound)
        co_await TravelFinger(end);
    ParkFinger();
}

}  // namespace lh
