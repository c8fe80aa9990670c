#pragma once
// Content read from a folder on disk (the build's assets folder beside the binary).

#include <filesystem>
#include <vector>

#include "Assets.h"

namespace lh {

class DiskAssets : public AssetSource {
public:
    explicit DiskAssets(std::filesystem::path root) : root(std::move(root)) {}
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override;
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override;
    std::string Describe(const std::string& path) const override;
    const std::filesystem::path& Root() const { return root; }

private:
    // Only plain relative paths inside the root: content names never climb out of the assets folder.
    bool Safe(const std::string& path) const;
    std::filesystem::path root;
};

// The environment's value of a variable, or null when it is not set (getenv; tests pass their own).
using EnvironmentLookup = const char* (*)(const char* name);

// The folders a binary in `binaryFolder` looks for its assets in, in order: "assets" beside it (the
// build's layout), "../share/littlehands" from it (an installed layout: bin/ or games/ beside share/),
// then "littlehands" in each XDG data folder ($XDG_DATA_HOME, else ~/.local/share; then each of
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share). Relative XDG entries are left out.
std::vector<std::filesystem::path> AssetFolders(const std::filesystem::path& binaryFolder,
                                                EnvironmentLookup environment);

// The folder of the running executable (argv0 where /proc/self/exe cannot be read).
std::filesystem::path BinaryFolder(const char* argv0);

// The assets folder to read: `override` when given, else the first of AssetFolders that holds a
// project.json, else the first of them (which then reports the missing file).
std::filesystem::path FindAssets(const std::string& override, const char* argv0);

}  // namespace lh
