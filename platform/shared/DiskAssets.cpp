#include "DiskAssets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lh {

namespace {

constexpr uintmax_t MB = 1024 * 1024;
// Far above the largest file of each kind the game ships (a scene of 18 KB, a sprite of 22 KB, the
// music of 150 KB), so only damaged or hostile files meet them.
constexpr uintmax_t TextBound = 4 * MB;
constexpr uintmax_t SpriteBound = 2 * MB;
constexpr uintmax_t WavBound = 16 * MB;
constexpr uintmax_t OggBound = 32 * MB;
constexpr uintmax_t OtherBound = 4 * MB;

bool EndsWith(const std::string& s, const char* tail) { return s.ends_with(tail); }

bool IsText(const std::string& path) {
    return EndsWith(path, ".json") || EndsWith(path, ".svg") || EndsWith(path, ".score");
}

std::string Bytes(uintmax_t n) { return std::to_string(n / MB) + " MB"; }

// What stands at `p` instead of a regular file, or nothing when it is one (a link is followed).
std::optional<std::string> NotAFile(const std::filesystem::path& p) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status s = fs::status(p, ec);
    if (ec) {
        if (ec.value() == ELOOP) return "a symbolic link that loops, not a file";
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
            std::error_code lec;
            if (fs::is_symlink(fs::symlink_status(p, lec))) return "a symbolic link to nothing, not a file";
            return "the file is missing";
        }
        return "the file cannot be read (" + ec.message() + ")";
    }
    switch (s.type()) {
        case fs::file_type::regular: return std::nullopt;
        case fs::file_type::not_found: return "the file is missing";
        case fs::file_type::directory: return "a folder, not a file";
        case fs::file_type::fifo: return "a FIFO (named pipe), not a file";
        case fs::file_type::block:
        case fs::file_type::character: return "a device, not a file";
        case fs::file_type::socket: return "a socket, not a file";
        default: return "not a regular file";
    }
}

}  // namespace

uintmax_t DiskAssets::SizeBound(const std::string& path) {
    if (EndsWith(path, ".json") || EndsWith(path, ".score")) return TextBound;
    if (EndsWith(path, ".svg")) return SpriteBound;
    if (EndsWith(path, ".wav")) return WavBound;
    if (EndsWith(path, ".ogg")) return OggBound;
    return OtherBound;
}

bool DiskAssets::Safe(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_absolute() || path.empty()) return false;
    // Whole components are compared, so "a..b/c" passes, while "a/../b" is refused even though it
    // would stay inside the root.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> DiskAssets::Load(const std::string& path, std::string* out) const {
    if (!Safe(path)) return "the file is missing (not a path inside the assets folder)";
    const std::filesystem::path p = Base(path) / path;
    // A start reads a few hundred files, so a good one costs one stat (type and size, a link followed),
    // an open, its reads and a close; anything else is named by the slower look of NotAFile.
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        if (auto wrong = NotAFile(p)) return wrong;
        return "the file cannot be read (" + std::string(std::strerror(error)) + ")";
    }
    const uintmax_t bound = SizeBound(path);
    if (static_cast<uintmax_t>(st.st_size) > bound)
        return "larger than " + Bytes(bound) + ", the bound for a file of its kind";
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "the file cannot be read (" + std::string(std::strerror(errno)) + ")";
    // Read up to the bound, asking for a byte more than the folder reports: the size may be wrong or
    // change meanwhile, and a read that comes back short is the end of a regular file.
    std::string bytes;
    std::string problem;
    for (size_t want = static_cast<size_t>(st.st_size) + 1;;) {
        const size_t had = bytes.size();
        bytes.resize(had + want);
        const ssize_t n = ::read(fd, bytes.data() + had, want);
        if (n < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (n < 0) {
            problem = "the file cannot be read (" + std::string(std::strerror(errno)) + ")";
            break;
        }
        bytes.resize(had + static_cast<size_t>(n));
        if (bytes.size() > bound) {
            problem = "larger than " + Bytes(bound) + ", the bound for a file of its kind";
            break;
        }
        if (static_cast<size_t>(n) < want) break;
        want = 64 * 1024;
    }
    ::close(fd);
    if (!problem.empty()) return problem;
    if (IsText(path))
        if (size_t nul = bytes.find('\0'); nul != std::string::npos)
            return "a NUL byte at byte " + std::to_string(nul) + ": not a text file";
    if (out) *out = std::move(bytes);
    return std::nullopt;
}

std::optional<std::string> DiskAssets::Read(const std::string& path) const {
    std::string bytes;
    if (Load(path, &bytes)) return std::nullopt;
    return bytes;
}

std::string DiskAssets::Problem(const std::string& path) const {
    return Load(path, nullptr).value_or("");
}

bool DiskAssets::Exists(const std::string& path) const {
    std::error_code ec;
    return Safe(path) && std::filesystem::symlink_status(Base(path) / path, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

std::vector<std::string> DiskAssets::List(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    // Whatever stands under a file's name is listed, also a folder, a FIFO or a looping link: reading it
    // then names it as what it is, rather than leaving it out unsaid.
    for (std::filesystem::directory_iterator it(Base(folder) / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension) names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DiskAssets::ListTree(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    if (!Safe(folder)) return names;
    const std::filesystem::path base = Base(folder) / folder;
    for (std::filesystem::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension)
            names.push_back(it->path().lexically_relative(base).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskAssets::Describe(const std::string& path) const { return (Base(path) / path).string(); }

const std::filesystem::path& DiskAssets::Base(const std::string& path) const {
    bool sound = path == "sounds" || path.rfind("sounds/", 0) == 0;
    if (!sound || soundsRoot.empty()) return root;
    // A sound the folder holds itself (the music's score, which is source) is read there; the ones the
    // build makes come from the build.
    std::error_code ec;
    if (path != "sounds" && std::filesystem::symlink_status(root / path, ec).type() != std::filesystem::file_type::not_found)
        return root;
    return soundsRoot;
}

namespace {
// Whether a sounds folder holds any of the sounds the build makes (WAV files): the source folder holds none.
bool HasBuiltSounds(const std::filesystem::path& sounds) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(sounds, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav") return true;
    return false;
}
}  // namespace

std::filesystem::path BuiltSoundsFor(const std::filesystem::path& root, const char* argv0) {
    std::error_code ec;
    if (HasBuiltSounds(root / "sounds")) return {};
    std::filesystem::path built = FindAssets("", argv0);
    if (!HasBuiltSounds(built / "sounds")) return {};
    return built;
}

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
