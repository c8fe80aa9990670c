#pragma once
// Content read from a folder on disk (the build's assets folder beside the binary).

#include <filesystem>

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

// The assets folder for a binary: `override` when given, else "assets" beside the executable.
std::filesystem::path FindAssets(const std::string& override, const char* argv0);

}  // namespace lh
