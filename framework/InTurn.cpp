/*
 * Walks a list with a pause after each entry, and builds the win hop on that walk by passing it an
 * action. Hops are started, not awaited, so a hop longer than the gap overlaps the next.
 */
#include "InTurn.h"

#include "SceneObject.h"
#include "WinUp.h"
#include "World.h"

namespace lh {

Routine EachInTurn(List<ObjectRef> objects, double gap, std::function<void(SceneObject&)> action) {
    for (int i = 0; i < objects.Count(); ++i) {
        if (SceneObject* o = objects[i].Get()) action(*o);
        co_await Wait(gap);
    }
}

Routine HopInTurn(Component& owner, List<ObjectRef> pieces, double gap) {
    co_await EachInTurn(pieces, gap, [&owner](SceneObject& piece) {
        if (WinUp* hop = piece.Get<WinUp>())
            owner.StartRoutine(hop->Win());
        else
            owner.GetWorld().Log("\"" + piece.Name() + "\" has no WinUp and cannot hop");
    });
}

}  // namespace lh
