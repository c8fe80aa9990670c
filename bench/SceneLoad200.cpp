// Loading and starting a scene of 200 objects from its JSON file on disk. Budget: 5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "DiskAssets.h"

namespace lh::bench {
namespace {

namespace fs = std::filesystem;

// Each group is one object plus its children, so 50 * (1 + 3) = 200. The check after the timing
// loop has 200 written out, so changing either constant means changing that check too.
constexpr int Roots = 50, ChildrenEach = 3;  // 200 objects

// Writes a project with the scene into a scratch folder: fifty groups of a sprite with three children,
// each with a sprite and a box collider, every other group walking.
fs::path WriteContent() {
    // The process id keeps two benchmark processes running at once out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("littlehands-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "sprites");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything reads the file back.
    std::ofstream(root / "project.json") << R"({"layers": {"0": "Default", "7": "Star"}})";
    const char* sprites[] = {"apple", "pear", "ball", "sock"};
    for (const char* s : sprites) std::ofstream(root / "sprites" / (std::string(s) + ".svg")) << Svg(120, 90);
    Json objects = Json::array();
    for (int g = 0; g < Roots; ++g) {
        // Ten columns by five rows, the row coming from integer division: group 23 is column 3,
        // row 2, at x = -8 + 16 * 3 / 9 = -2.67 and y = -4 + 2 * 2 = 0.
        float x = -8.0f + 16.0f * static_cast<float>(g % 10) / 9.0f, y = -4.0f + 2.0f * static_cast<float>(g / 10);
        Json group = {{"id", "group" + std::to_string(g)},
                      {"name", "Group" + std::to_string(g)},
                      {"position", {x, y}},
                      {"components", Json::array({{{"type", "Sprite"}, {"sprite", sprites[g % 4]}, {"order", 1}}})}};
        if (g % 2 == 0)
            group["components"].push_back(
                {{"type", "Walker"}, {"from", {x, y}}, {"to", {x + 0.5f, y}}, {"speed", 1.5}, {"rest", 0.2}});
        Json children = Json::array();
        for (int c = 0; c < ChildrenEach; ++c) {
            std::string id = "item" + std::to_string(g) + "_" + std::to_string(c);
            // The child number also indexes the four sprite names, so ChildrenEach must not exceed
            // 4.
            children.push_back({{"id", id},
                                {"name", "Item"},
                                {"layer", 7},
                                {"position", {0.3f * static_cast<float>(c) - 0.3f, 0.4f, -0.1f}},
                                {"scale", {0.8, 0.8}},
                                {"components", Json::array({{{"type", "Sprite"}, {"sprite", sprites[c]}, {"order", 2}},
                                                            {{"type", "BoxCollider"}, {"size", {1.2, 0.9}}}})}});
        }
        // The children go in before the push because the array keeps its own copy of the group.
        group["children"] = children;
        objects.push_back(group);
    }
    std::ofstream(root / "scenes" / "Load200.json") << Json{{"objects", objects}}.dump(2);
    return root;
}

void SceneLoad200(benchmark::State& state) {
    fs::path root = WriteContent();
    DiskAssets assets(root);
    ComponentRegistry registry;
    RegisterBenchComponents(registry);
    WorldConfig config;
    config.assets = &assets;
    config.registry = &registry;
    // Declared after the assets and the registry that the config points to, so it is destroyed
    // before them.
    std::unique_ptr<World> world;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Tearing down the last world and loading the content stay outside the timing, and the
        // allocation count is taken after both.
        state.PauseTiming();
        world.reset();
        world = std::make_unique<World>(config);
        world->LoadContent();
        uint64_t before = AllocationCount();
        state.ResumeTiming();
        world->LoadSceneNow("Load200");
        // The first step is timed as well, so work that a scene leaves to its first frame counts
        // as part of the load.
        world->Step(1.0 / 60.0, InputFrame{});
        allocations += AllocationCount() - before;
    }
    if (world->Objects().size() != 200) state.SkipWithError("the scene did not load 200 objects");
    state.counters["allocs_per_load"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The world goes before its files do. The library may call this function several times, and
    // each call writes and removes the folder anew.
    world.reset();
    fs::remove_all(root);
}

BENCHMARK(SceneLoad200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh::bench
