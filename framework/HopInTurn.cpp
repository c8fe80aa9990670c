#include "HopInTurn.h"

#include "SceneObject.h"
#include "WinUp.h"
#include "World.h"

namespace lh {

// Entries appended while the hop runs hop too, in their turn.
Routine HopInTurn(Component& owner, List<ObjectRef> pieces, double gap) {
    for (int i = 0; i < pieces.Count(); ++i) {
        SceneObject* piece = pieces[i].Get();
        if (WinUp* hop = piece ? piece->Get<WinUp>() : nullptr)
            owner.StartRoutine(hop->Win());
        else
            owner.GetWorld().Log("a collected piece without WinUp cannot hop");
        co_await Wait(gap);
    }
}

}  // namespace lh
