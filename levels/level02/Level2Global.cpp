#include "Level2Global.h"

#include "Level2Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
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

Level2Global::Level2Global() : HintController(WaitHint, {.endsWhenWon = true}) {}

// The last index is never drawn in the shuffle; with a single piece the draw is 0.
void Level2Global::OnCreate() {
    WinBobbles::Victory = AllItem.Count();
    ShufflePass(AllItem, AllItem.Count() - 1, GetWorld().Rng());
    AllItemStatic = AllItem;
    TargetBoat = BoatLeavesTo;
}

void Level2Global::OnStart() {
    StartRoutine(StartHint());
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
    const SceneObject* piece = nullptr;
    for (const ObjectRef& slot : Object().Get<Level2Spawn>()->SpawnPosition) {
        if (SceneObject* p = slot.Get(); p && p->ActiveInScene()) {
            piece = p;
            start = p->Position();
            break;
        }
    }
    if (piece) {
        for (const ObjectRef& place : AllEmpty) {
            if (place && place->Name() == piece->Name()) {
                Vec3 at = place->Position();
                end = {at.x, at.y, at.z - FingerInFrontOfPlace};
                placeFound = true;
                break;
            }
        }
    }
    PlaceFinger(start);
    if (placeFound)
        while (FingerStep(end)) co_await Wait(FingerWait);
    ParkFinger();
}

}  // namespace lh
