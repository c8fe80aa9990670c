/*
 * Runs the idle hint: a timer routine counts quiet seconds and starts the level's run as a
 * separate routine, which moves the finger in small timed steps. Both poll the shared idle flag,
 * but here only the timer clears it; the travel just parks the finger and ends.
 */
#include "HintController.h"

#include "SceneObject.h"
#include "WinBobbles.h"

namespace lh {

namespace {
constexpr int IdleSeconds = 4;
constexpr double Tick = 1.0;
constexpr double PauseAfterCycle = 1.0;
constexpr float FingerStepSize = 0.1f;
constexpr float FingerDepth = -1.0f;
}  // namespace

HintController::HintController(IdleRules r)
    : level(&r.level), waitHint(&r.waitHint), firstWait(r.firstWait), endsWhenWon(r.endsWhenWon) {}

void HintController::StartIdleTimer() {
    // A second timer would advance the same HintTime and bring hints too early.
    if (!_startHint.Running()) _startHint = StartRoutine(StartHint());
}

// The timer does not wait for a running finger (except where MayCount says so): a hint starts after
// every five quiet seconds.
Routine HintController::StartHint() {
    if (firstWait > 0) co_await Wait(firstWait);
    for (;;) {
        // Tested only between cycles, so a victory during the count does not stop that cycle's
        // hint.
        if (endsWhenWon && WinBobbles::Victory == 0) co_return;
        while (HintTime < IdleSeconds && MayCount()) {
            co_await Wait(Tick);
            if (*waitHint == 1) {
                HintTime = 0;
                *waitHint = 0;
                break;
            }
            HintTime += 1;
        }
        // Four full ticks give 4 and start the run; a press or a false MayCount leaves at most 3,
        // so the count starts over.
        if (HintTime > IdleSeconds - 1) StartRoutine(Hint());
        HintTime = 0;
        co_await Wait(PauseAfterCycle);
    }
}

bool HintController::FingerStep(Vec3 end) {
    SceneObject* finger = Finger.Get();
    if (!finger) return false;
    // Arrival is seen one call after the last step, so the finger rests at the end for one
    // FingerWait.
    if (PositionsEqual(finger->Position(), end)) {
        ParkFinger();
        return false;
    }
    finger->SetPosition(StepToward(finger->Position(), end, FingerStepSize));
    if (*waitHint == 1) {
        ParkFinger();
        return false;
    }
    return true;
}

Routine HintController::TravelFinger(Vec3 end) {
    while (FingerStep(end)) co_await Wait(FingerWait);
}

void HintController::PutFinger(Vec3 at) {
    if (SceneObject* finger = Finger.Get()) finger->SetPosition(at);
}

Routine HintController::LeadFirstWaiting(List<ObjectRef> slots, List<ObjectRef> targets) {
    Vec3 start = ParkPosition();
    SceneObject* target = nullptr;
    if (SceneObject* item = FirstActive(slots)) {
        start = item->Position();
        target = level->TargetOf(*item, targets);
    }
    PlaceFinger(start);
    if (target) {
        // Read once, so a target that moves during the run is not followed.
        Vec3 end = target->Position();
        co_await TravelFinger(end);
    }
    ParkFinger();
}

void HintController::PlaceFinger(Vec3 item) {
    if (SceneObject* finger = Finger.Get()) finger->SetPosition({item.x, item.y, FingerDepth});
}

void HintController::ParkFinger() {
    if (SceneObject* finger = Finger.Get()) finger->SetPosition(level->park);
}

}  // namespace lh
