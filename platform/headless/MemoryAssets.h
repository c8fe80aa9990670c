/*
 * Serves file texts from a map keyed by whole path. Read and Exists look for exactly that path,
 * while both listings share one scan of the map and differ only in whether files in subfolders
 * count.
 */
#pragma once
// Content held in memory, path to file text: for tests and benchmarks that build their own scenes.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Assets.h"

namespace lh {

class MemoryAssets : public AssetSource {
public:
    MemoryAssets() = default;
    MemoryAssets(std::initializer_list<std::pair<const std::string, std::string>> init) : files(init) {}

    std::optional<std::string> Read(const std::string& path) const override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool Exists(const std::string& path) const override { return files.count(path) > 0; }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override {
        return Names(folder, extension, false);
    }
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override {
        return Names(folder, extension, true);
    }

    std::map<std::string, std::string> files;

private:
    // Names come back in the map's sorted order, without folder or extension. For folder "a" and
    // extension ".txt", the path "a/b/c.txt" gives "b/c" with subfolders and nothing without them.
    std::vector<std::string> Names(const std::string& folder, const std::string& extension, bool subfolders) const {
        std::vector<std::string> names;
        // The slash keeps a path such as "ab/x.txt" out of folder "a".
        std::string prefix = folder + "/";
        for (auto& [path, text] : files) {
            if (path.rfind(prefix, 0) != 0 || path.size() < prefix.size() + extension.size()) continue;
            std::string rest = path.substr(prefix.size());
            if ((!subfolders && rest.find('/') != std::string::npos) || !rest.ends_with(extension)) continue;
            names.push_back(rest.substr(0, rest.size() - extension.size()));
        }
        return names;
    }
};

}  // namespace lh
