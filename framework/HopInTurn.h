#pragma once
// The win sequence of the levels that collect pieces: the pieces hop one after another.

#include "Component.h"
#include "List.h"
#include "Ref.h"

namespace lh {

// Starts the WinUp hop of each entry of `pieces`, in list order, as a routine owned by `host`, waiting
// `gap` seconds after each start. Entries that are gone or carry no WinUp are passed over without a wait.
Routine HopInTurn(Component& host, List<ObjectRef> pieces, double gap);

}  // namespace lh
