#include "HopInTurn.h"

#include "SceneObject.h"
#include "WinUp.h"

namespace lh {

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

}  // namespace lh
