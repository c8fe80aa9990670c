#pragma once
// The shuffle pass the levels share to put their queues in random order.

#include <utility>

#include "List.h"
#include "Random.h"

namespace lh {

// For each index i in turn, swaps entry i with entry j, an integer draw from 0 to `bound` (bound itself
// excluded). Most levels pass count - 1, so the last index is never drawn; a bound above 0 must not be
// above the list's count.
template <class T>
void ShufflePass(List<T>& list, int bound, Random& random) {
    for (int i = 0; i < list.Count(); ++i) {
        int j = random.Range(0, bound);
        std::swap(list[i], list[j]);
    }
}

}  // namespace lh
