// A frame of game logic in a busy scene: 120 active objects with sprites and box colliders, 60 of them
// walking in routines that wait and step their positions, and a point and a circle query every frame.
// Budget: 20 microseconds a frame, and no heap allocation in a steady frame.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchScene.h"

namespace lh::bench {
namespace {

constexpr int Columns = 12, Rows = 10;
constexpr int StarLayer = 7;

struct BusyScene {
    BusyScene() {
        assets.files["sprites/block.svg"] = Svg(80, 80);
        RegisterBenchComponents(registry);
        WorldConfig config;
        config.assets = &assets;
        config.registry = &registry;
        world = std::make_unique<World>(config);
        world->LoadContent();
        SpriteId block = world->Sprites().Find("block");
        for (int i = 0; i < Columns * Rows; ++i) {
            SceneObject* o = world->CreateObject("Block" + std::to_string(i));
            Vec3 at{-8.0f + 16.0f * static_cast<float>(i % Columns) / (Columns - 1),
                    -4.5f + 9.0f * static_cast<float>(i / Columns) / (Rows - 1), 0};
            o->SetPosition(at);
            o->SetLayer(i % 2 ? StarLayer : 0);
            auto* sprite = o->Add<SpriteRenderer>();
            sprite->sprite = block;
            sprite->sortingOrder = i % 3;
            o->Add<BoxCollider>()->size = {0.8f, 0.8f};
            if (i % 2 == 0) {
                auto* walker = o->Add<Walker>();
                walker->from = at;
                walker->to = at + Vec3{0.5f + static_cast<float>(i % 5) * 0.3f, 0.4f, 0};
                walker->rest = 0.1f + static_cast<float>(i % 4) * 0.1f;
            }
        }
        world->CreateObject("Seeker")->Add<Seeker>()->mask = (1u << StarLayer) | 1u;
        // Past every walker's first trip and rest, so each frame measured is like the next.
        for (int i = 0; i < 600; ++i) Frame();
    }
    void Frame() { world->Step(1.0 / 60.0, InputFrame{}); }

    MemoryAssets assets;
    ComponentRegistry registry;
    std::unique_ptr<World> world;
};

void BusySceneFrame(benchmark::State& state) {
    BusyScene scene;
    uint64_t before = AllocationCount();
    for (auto _ : state) scene.Frame();
    uint64_t allocations = AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(scene.world->Objects().size());
}

BENCHMARK(BusySceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh::bench
