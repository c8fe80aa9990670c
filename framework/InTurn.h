#pragma once
// Doing something to a list of objects one after another, a gap apart: the win hop of collected pieces,
// the pop of every figure, the sweep that hides or removes what is left.

#include <functional>

#include "List.h"
#include "Ref.h"
#include "Routine.h"

namespace lh {

class Component;
class SceneObject;

// For each entry of `objects` in list order (entries appended meanwhile included): calls `action` on
// the entry's object, then waits `gap` seconds; ends after the last entry's gap. An entry whose object
// is gone is skipped but still takes its gap. `action` runs inside the routine's steps, so whatever it
// refers to must live as long as the routine's owner.
Routine EachInTurn(List<ObjectRef> objects, double gap, std::function<void(SceneObject&)> action);

// The win hop: for each entry of `pieces` in turn, starts the hop (`WinUp::Win`) of the entry's `WinUp`
// as a routine owned by `owner`, then waits `gap` seconds. An entry without `WinUp` hops nothing, is
// logged, and keeps its turn. Runs on `owner` and ends with it; hops already started run on by
// themselves.
Routine HopInTurn(Component& owner, List<ObjectRef> pieces, double gap);

}  // namespace lh
