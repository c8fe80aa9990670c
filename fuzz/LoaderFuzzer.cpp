// libFuzzer target for the scene and template loader, on content held in memory. An input is a scene file,
// optionally followed by more files, each after a line "@@ <path>":
//
//   {"objects": [ ... ]}
//   @@ templates/Pear.json
//   {"id": "pear", "name": "Pear", ...}
//
// The files lie over the game's real assets (read once from LH_FUZZ_ASSETS, or the folder in the
// environment variable of that name), so references to real templates, sprites and sounds resolve. Each
// input gets a world of its own, reads the project and every template and checks the scene; nothing of
// it runs (the game's statics outlive a world, so steps belong in one process per world: the monkey's
// job). Content errors are the expected outcome of most inputs; any other exception, a crash, a
// sanitizer report or a hang is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "DiskAssets.h"
#include "GameComponents.h"
#include "MemoryAssets.h"
#include "World.h"

namespace {

using namespace lh;

constexpr std::string_view FileMarker = "\n@@ ";

// The input's files in front of the real assets; a file of the input hides the real one of its path.
class OverlaidAssets : public AssetSource {
public:
    OverlaidAssets(const MemoryAssets& base, const std::map<std::string, std::string>& files)
        : base(base), files(files) {}
    std::optional<std::string> Read(const std::string& path) const override {
        if (auto it = files.find(path); it != files.end()) return it->second;
        return base.Read(path);
    }
    bool Exists(const std::string& path) const override { return files.count(path) || base.Exists(path); }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override {
        return Names(folder, extension, false);
    }
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override {
        return Names(folder, extension, true);
    }

private:
    std::vector<std::string> Names(const std::string& folder, const std::string& extension, bool tree) const {
        MemoryAssets mine;
        for (auto& [path, text] : files) mine.files.emplace(path, std::string());
        std::vector<std::string> names = tree ? base.ListTree(folder, extension) : base.List(folder, extension);
        for (auto& n : tree ? mine.ListTree(folder, extension) : mine.List(folder, extension))
            if (!base.Exists(folder + "/" + n + extension)) names.push_back(n);
        std::sort(names.begin(), names.end());
        return names;
    }
    const MemoryAssets& base;
    const std::map<std::string, std::string>& files;
};

MemoryAssets ReadRealAssets() {
    const char* root = std::getenv("LH_FUZZ_ASSETS");
    DiskAssets disk(root ? root : LH_FUZZ_ASSETS);
    MemoryAssets memory;
    const std::pair<const char*, const char*> folders[] = {
        {"templates", ".json"}, {"includes", ".json"}, {"scenes", ".json"}, {"sprites", ".svg"}, {"sounds", ".wav"}};
    for (auto [folder, extension] : folders)
        for (auto& name : disk.ListTree(folder, extension)) {
            std::string path = std::string(folder) + "/" + name + extension;
            if (auto bytes = disk.Read(path)) memory.files.emplace(path, std::move(*bytes));
        }
    if (auto project = disk.Read("project.json")) memory.files.emplace("project.json", std::move(*project));
    return memory;
}

std::map<std::string, std::string> Split(std::string_view input) {
    std::map<std::string, std::string> files;
    size_t cut = input.find(FileMarker);
    files["scenes/Fuzz.json"] = std::string(input.substr(0, cut));
    while (cut != std::string_view::npos) {
        size_t pathStart = cut + FileMarker.size();
        size_t lineEnd = input.find('\n', pathStart);
        std::string path(input.substr(pathStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - pathStart));
        cut = lineEnd == std::string_view::npos ? lineEnd : input.find(FileMarker, lineEnd);
        if (lineEnd == std::string_view::npos) break;
        size_t bodyStart = lineEnd + 1;
        files[path] = std::string(input.substr(bodyStart, cut == std::string_view::npos ? cut : cut - bodyStart));
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemoryAssets real = ReadRealAssets();
    static const std::unique_ptr<ComponentRegistry> registry = [] {
        auto r = std::make_unique<ComponentRegistry>();
        RegisterGameComponents(*r);
        return r;
    }();
    const auto files = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    OverlaidAssets assets(real, files);
    World world({.assets = &assets, .registry = registry.get()});
    try {
        world.LoadContent();
        world.ValidateScene("Fuzz");
    } catch (const ContentError&) {
    }
    return 0;
}
