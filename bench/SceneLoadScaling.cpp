// How loading a scene grows with its object count: a flat scene of N objects, each a sprite with a box
// collider, checked and built from memory. The fitted complexity should read O(N).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScene.h"
#include "MemoryAssets.h"

namespace lh::bench {
namespace {

std::string FlatScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i)
        list.push_back({{"id", "o" + std::to_string(i)},
                        {"position", {static_cast<float>(i % 17) - 8.0f, static_cast<float>(i % 9) - 4.0f}},
                        {"components", Json::array({{{"type", "Sprite"}, {"sprite", "apple"}, {"order", i % 5}},
                                                    {{"type", "BoxCollider"}, {"size", {1, 1}}}})}});
    return Json{{"objects", list}}.dump();
}

void SceneLoadScaling(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    MemoryAssets assets{{"sprites/apple.svg", Svg(120, 90)}, {"scenes/Flat.json", FlatScene(objects)}};
    ComponentRegistry registry;
    RegisterBenchComponents(registry);
    WorldConfig config;
    config.assets = &assets;
    config.registry = &registry;
    std::unique_ptr<World> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<World>(config);
        world->LoadContent();
        state.ResumeTiming();
        world->LoadSceneNow("Flat");
    }
    if (world->Objects().size() != static_cast<size_t>(objects)) state.SkipWithError("the scene did not load");
    state.SetComplexityN(objects);
}

BENCHMARK(SceneLoadScaling)->RangeMultiplier(10)->Range(200, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace lh::bench
