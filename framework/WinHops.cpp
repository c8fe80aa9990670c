/*
 * Checks the victory counter each frame and, once it is 0, starts a single routine in which the
 * collected pieces hop in turn.
 */
#include "WinHops.h"

#include "InTurn.h"
#include "SceneObject.h"
#include "WinBobbles.h"

namespace lh {

namespace {
constexpr double HopGap = 0.05;
}

WinHopsController::WinHopsController(IdleRules rules, List<ObjectRef>& list)
    : HintController(rules), collected(&list) {}

void WinHopsController::OnStart() {
    StartIdleTimer();
}

bool FirstSeenWon(int& once) {
    // Once set, the flag keeps this false even if the counter leaves 0 and returns to it.
    if (WinBobbles::Victory != 0 || once != 0) return false;
    once = 1;
    return true;
}

void WinHopsController::OnFrame() {
    if (FirstSeenWon(Stop)) StartRoutine(Win2());
}

Routine WinHopsController::Win2() {
    return HopInTurn(*this, *collected, HopGap);
}

}  // namespace lh
