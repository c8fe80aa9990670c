#pragma once
// Content read from a folder on disk (the build's assets folder beside the binary).

#include <filesystem>

#include "Assets.h"

namespace lh {

class DiskAssets : public AssetSource {
public:
    // `soundsRoot`: where sounds/ is read from instead, when not empty (the build's assets, for a run on
    // the source folder, which holds no sounds: they are made at build time).
    explicit DiskAssets(std::filesystem::path root, std::filesystem::path soundsRoot = {})
        : root(std::move(root)), soundsRoot(std::move(soundsRoot)) {}
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override;
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override;
    std::string Describe(const std::string& path) const override;
    const std::filesystem::path& Root() const { return root; }

private:
    // Only plain relative paths inside the root: content names never climb out of the assets folder.
    bool Safe(const std::string& path) const;
    // The folder a path is read under: soundsRoot for sounds/, the root for the rest.
    const std::filesystem::path& Base(const std::string& path) const;
    std::filesystem::path root;
    std::filesystem::path soundsRoot;
};

// The assets folder for a binary: `override` when given, else "assets" beside the executable.
std::filesystem::path FindAssets(const std::string& override, const char* argv0);
// For an assets folder without sounds/ (the source folder), the build's assets beside the binary when
// they have them; empty otherwise.
std::filesystem::path BuiltSoundsFor(const std::filesystem::path& root, const char* argv0);

}  // namespace lh
