#pragma once
// The win hop of a solved level: the collected pieces hop one after another.

#include "List.h"
#include "Ref.h"
#include "Routine.h"

namespace lh {

class Component;

// For each entry of `pieces` in list order: starts the hop (`WinUp::Win`) of the entry's `WinUp` as a
// routine owned by `owner`, then waits `gap` seconds; ends after the last entry's gap. An entry that is
// gone or carries no `WinUp` hops nothing but still takes its gap (and is logged). Runs on `owner` and
// ends with it; the hops already started run on by themselves.
Routine HopInTurn(Component& owner, List<ObjectRef> pieces, double gap);

}  // namespace lh
