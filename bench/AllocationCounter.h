#pragma once
// Counts the heap allocations of this program: the benchmark binary replaces the global operator new.

#include <cstdint>

namespace lh::bench {

// Allocations through operator new since the program started.
uint64_t AllocationCount();

}  // namespace lh::bench
