#pragma once
// The queue set-up that the spawning levels share at creation: the victory counter, the shuffle, and the
// shared list that the spawner takes entries from.

#include "List.h"
#include "Random.h"
#include "Ref.h"

namespace lh {

// Which indices the shuffle may draw: most levels never draw the last one, some draw every index.
enum class ShuffleDraws { AllButLast, Every };

// Sets the victory counter to the pool's count, shuffles the pool in place (see ShufflePass) and makes
// `queue` the very same list, so that spawning from the queue shortens the pool too.
void StartQueue(List<ObjectRef>& pool, List<ObjectRef>& queue, ShuffleDraws draws, Random& random);
// The same with a fixed draw bound that does not follow the pool's count: j is drawn from 0 to
// `bound` - 1 for every index, so the pool needs at least `bound` entries (a content check's job).
void StartQueue(List<ObjectRef>& pool, List<ObjectRef>& queue, int bound, Random& random);

}  // namespace lh
