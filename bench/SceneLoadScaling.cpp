// How loading a scene grows with its object count: a flat scene of N objects, each a sprite with a box
// collider, checked and built from memory; and a level scene refused for N copies of its level object.
// The fitted complexity should read O(N).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchScene.h"
#include "DiskAssets.h"
#include "GameComponents.h"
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


// A real level scene with its level object copied N times (ids made unique), over the build's assets:
// the load is refused ("one Level9Global in the scene"), and that refusal must come in time that grows
// with N alone, within 0.2 s at 16,000 copies.
class WithScene : public AssetSource {
public:
    WithScene(std::string path, std::string text) : disk(LH_BUILD_ASSETS), path(std::move(path)), text(std::move(text)) {}
    std::optional<std::string> Read(const std::string& p) const override { return p == path ? text : disk.Read(p); }
    bool Exists(const std::string& p) const override { return p == path || disk.Exists(p); }
    std::vector<std::string> List(const std::string& f, const std::string& e) const override { return disk.List(f, e); }
    std::vector<std::string> ListTree(const std::string& f, const std::string& e) const override {
        return disk.ListTree(f, e);
    }

private:
    DiskAssets disk;
    std::string path, text;
};

std::string CopiedLevelObject(const std::string& scene, const std::string& id, int copies) {
    Json root = Json::parse(*DiskAssets(LH_BUILD_ASSETS).Read("scenes/" + scene + ".json"));
    Json& objects = root["objects"];
    Json level;
    for (const Json& o : objects)
        if (o.is_object() && o.value("id", "") == id) level = o;
    for (int i = 1; i < copies; ++i) {
        Json copy = level;
        copy["id"] = id + std::to_string(i);
        objects.push_back(copy);
    }
    return root.dump();
}

void CopiedLevelObjectRefused(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    WithScene assets("scenes/Copies.json", CopiedLevelObject("Level9", "level", copies));
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    WorldConfig config;
    config.assets = &assets;
    config.registry = &registry;
    World world(config);
    world.LoadContent();
    std::string refusal;
    for (auto _ : state) {
        try {
            world.LoadSceneNow("Copies");
        } catch (const ContentError& e) {
            refusal = e.what();
        }
    }
    if (refusal.find("one Level9Global in the scene") == std::string::npos)
        state.SkipWithError(("not the refusal expected: " + refusal).c_str());
    state.SetComplexityN(copies);
}

BENCHMARK(CopiedLevelObjectRefused)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

// The same scene as the game meets it, in an assets folder on disk: past 4 MB (the bound for a scene
// file) it is refused before it is parsed.
void CopiedLevelObjectRefusedFromDisk(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "lh-bench-copies";
    std::filesystem::remove_all(root);
    std::filesystem::copy(LH_BUILD_ASSETS, root, std::filesystem::copy_options::recursive);
    std::ofstream(root / "scenes" / "Copies.json") << CopiedLevelObject("Level9", "level", copies);
    DiskAssets assets(root);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    WorldConfig config;
    config.assets = &assets;
    config.registry = &registry;
    World world(config);
    world.LoadContent();
    std::string refusal;
    for (auto _ : state) {
        try {
            world.LoadSceneNow("Copies");
        } catch (const ContentError& e) {
            refusal = e.what();
        }
    }
    std::filesystem::remove_all(root);
    if (refusal.find("one Level9Global in the scene") == std::string::npos && refusal.find("larger than") == std::string::npos)
        state.SkipWithError(("not the refusal expected: " + refusal).c_str());
    state.SetLabel(refusal.find("larger than") != std::string::npos ? "refused by its size" : "refused by its counts");
}

BENCHMARK(CopiedLevelObjectRefusedFromDisk)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lh::bench
