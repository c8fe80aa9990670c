#include "WinHops.h"

#include "SceneObject.h"
#include "InTurn.h"
#include "WinBobbles.h"

namespace lh {

namespace {
constexpr double HopGap = 0.05;
}

WinHopsController::WinHopsController(IdleRules rules, List<ObjectRef>& list)
    : HintController(rules), collected(&list) {}

void WinHopsController::OnStart() { StartIdleTimer(); }

void WinHopsController::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win2());
    }
}

Routine WinHopsController::Win2() { return HopInTurn(*this, *collected, HopGap); }

}  // namespace lh
