#include "DiskAssets.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lh {

bool DiskAssets::Safe(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_absolute() || path.empty()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> DiskAssets::Read(const std::string& path) const {
    if (!Safe(path)) return std::nullopt;
    std::ifstream in(Base(path) / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool DiskAssets::Exists(const std::string& path) const {
    std::error_code ec;
    return Safe(path) && std::filesystem::is_regular_file(Base(path) / path, ec);
}

std::vector<std::string> DiskAssets::List(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    for (auto& entry : std::filesystem::directory_iterator(Base(folder) / folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DiskAssets::ListTree(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    const std::filesystem::path base = Base(folder) / folder;
    for (std::filesystem::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension)
            names.push_back(it->path().lexically_relative(base).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskAssets::Describe(const std::string& path) const { return (Base(path) / path).string(); }

const std::filesystem::path& DiskAssets::Base(const std::string& path) const {
    bool sound = path == "sounds" || path.rfind("sounds/", 0) == 0;
    return sound && !soundsRoot.empty() ? soundsRoot : root;
}

std::filesystem::path BuiltSoundsFor(const std::filesystem::path& root, const char* argv0) {
    std::error_code ec;
    if (std::filesystem::is_directory(root / "sounds", ec)) return {};
    std::filesystem::path built = FindAssets("", argv0);
    if (!std::filesystem::is_directory(built / "sounds", ec)) return {};
    return built;
}

std::filesystem::path FindAssets(const std::string& override, const char* argv0) {
    if (!override.empty()) return override;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path() / "assets";
}

}  // namespace lh
