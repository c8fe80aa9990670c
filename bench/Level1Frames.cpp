// Frames of a real level: Level1Shadow while the child is idle (slots full, the hint finger coming every
// few seconds), and the same scene during its victory show. Both count heap allocations per frame.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "GameScene.h"
#include "framework/WinBobbles.h"

namespace lh::bench {
namespace {

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Slide-ins over, hints running on their five-second rhythm.
void Level1ShadowFrame(benchmark::State& state) {
    GameScene scene("Level1Shadow");
    for (int i = 0; i < 600; ++i) scene.Step();
    uint64_t before = AllocationCount();
    for (auto _ : state) scene.Step();
    Report(state, AllocationCount() - before);
}

// The show with its bubbles rising; the frames measured include the bubbles' creation and removal.
void Level1ShowFrame(benchmark::State& state) {
    GameScene scene("Level1Shadow");
    WinBobbles::Victory = 0;
    WinBobbles::Count = 1000000;  // the show goes on for as long as the benchmark measures
    for (int i = 0; i < 300; ++i) scene.Step();
    uint64_t before = AllocationCount();
    for (auto _ : state) scene.Step();
    Report(state, AllocationCount() - before);
}

BENCHMARK(Level1ShadowFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Level1ShowFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh::bench
