#include "WinHops.h"

#include "SceneObject.h"
#include "WinBobbles.h"
#include "WinUp.h"

namespace lh {

namespace {
constexpr double HopGap = 0.05;
}

// The list is walked by index, so a piece collected while the hops run still gets its turn.
Routine HopInTurn(Component& host, List<ObjectRef> pieces, double gap) {
    for (int i = 0; i < pieces.Count(); ++i) {
        SceneObject* piece = pieces[i].Get();
        WinUp* hop = piece ? piece->Get<WinUp>() : nullptr;
        if (!hop) continue;
        host.StartRoutine(hop->Win());
        co_await Wait(gap);
    }
}

WinHopsController::WinHopsController(IdleRules rules, List<ObjectRef>& list)
    : HintController(rules), collected(&list) {}

void WinHopsController::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win2());
    }
}

Routine WinHopsController::Win2() { return HopInTurn(*this, *collected, HopGap); }

}  // namespace lh
