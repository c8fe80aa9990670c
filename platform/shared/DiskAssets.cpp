#include "DiskAssets.h"

#include <algorithm>
#include <cstdlib>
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
    std::ifstream in(root / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool DiskAssets::Exists(const std::string& path) const {
    std::error_code ec;
    return Safe(path) && std::filesystem::is_regular_file(root / path, ec);
}

std::vector<std::string> DiskAssets::List(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    for (auto& entry : std::filesystem::directory_iterator(root / folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DiskAssets::ListTree(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    const std::filesystem::path base = root / folder;
    for (std::filesystem::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension)
            names.push_back(it->path().lexically_relative(base).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskAssets::Describe(const std::string& path) const { return (root / path).string(); }

namespace {
// The installed game's data, beside bin/ (or games/) under the same prefix, and in the XDG data folders.
constexpr const char* ShareFolder = "littlehands";
constexpr const char* DefaultDataDirs = "/usr/local/share:/usr/share";

void AddIfAbsolute(std::vector<std::filesystem::path>& folders, const std::filesystem::path& base) {
    if (base.is_absolute()) folders.push_back(base / ShareFolder);
}
}  // namespace

std::vector<std::filesystem::path> AssetFolders(const std::filesystem::path& binaryFolder,
                                                EnvironmentLookup environment) {
    std::vector<std::filesystem::path> folders{binaryFolder / "assets",
                                               (binaryFolder / ".." / "share" / ShareFolder).lexically_normal()};
    const char* dataHome = environment("XDG_DATA_HOME");
    const char* home = environment("HOME");
    if (dataHome && *dataHome)
        AddIfAbsolute(folders, dataHome);
    else if (home && *home)
        AddIfAbsolute(folders, std::filesystem::path(home) / ".local" / "share");
    const char* dataDirs = environment("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : DefaultDataDirs;
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        AddIfAbsolute(folders, dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::filesystem::path BinaryFolder(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path();
}

std::filesystem::path FindAssets(const std::string& override, const char* argv0) {
    if (!override.empty()) return override;
    auto folders = AssetFolders(BinaryFolder(argv0), [](const char* name) -> const char* { return std::getenv(name); });
    std::error_code ec;
    for (auto& folder : folders)
        if (std::filesystem::is_regular_file(folder / "project.json", ec)) return folder;
    return folders.front();
}

}  // namespace lh
