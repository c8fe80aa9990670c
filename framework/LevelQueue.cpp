#include "LevelQueue.h"

#include "ShufflePass.h"
#include "WinBobbles.h"

namespace lh {

// With a single entry and AllButLast the draw bound is 0, and the draw is 0.
void StartQueue(List<ObjectRef>& pool, List<ObjectRef>& queue, ShuffleDraws draws, Random& random) {
    WinBobbles::Victory = pool.Count();
    ShufflePass(pool, draws == ShuffleDraws::Every ? pool.Count() : pool.Count() - 1, random);
    queue = pool;
}

void StartQueue(List<ObjectRef>& pool, List<ObjectRef>& queue, int bound, Random& random) {
    WinBobbles::Victory = pool.Count();
    ShufflePass(pool, bound, random);
    queue = pool;
}

}  // namespace lh
