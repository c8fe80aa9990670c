/*
 * Finds the settings folder, reads the settings file from it and replaces that file as a whole on
 * saving. Load sorts what it meets into missing, empty, unreadable, damaged or good, remembers
 * that in `found`, and hands back defaults for all but the last. Save looks at `found` first and
 * refuses to replace a file that Load could not make sense of, so Load has to run before Save for
 * that protection to hold.
 */
#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lh {

namespace {

constexpr const char* AppFolder = "littlehands";
// The page mounts the browser's storage (IndexedDB) here and loads it before the game starts.
constexpr const char* WebSettingsFolder = "/settings";
// A settings file is a few lines; anything bigger is not one the game wrote.
constexpr size_t LargestFile = 64 * 1024;

std::string Reason(int error) {
    return std::strerror(error);
}

// Writes all of `text` to `fd`, through short writes.
bool WriteAll(int fd, const std::string& text) {
    // `done` counts the bytes already out: if 200 of 300 are taken, the next write starts at
    // offset 200 and asks for 100.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is given here for the caller to report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// A relative or unset XDG_CONFIG_HOME is passed over for HOME: with HOME=/home/kid the folder is
// /home/kid/.config/littlehands. When neither is absolute the path comes back empty.
std::filesystem::path SettingsFolder(EnvironmentLookup environment) {
#ifdef __EMSCRIPTEN__
    (void)environment;
    return WebSettingsFolder;
#else
    (void)WebSettingsFolder;
    const char* config = environment("XDG_CONFIG_HOME");
    if (config && std::filesystem::path(config).is_absolute()) return std::filesystem::path(config) / AppFolder;
    const char* home = environment("HOME");
    if (home && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / ".config" / AppFolder;
    return {};
#endif
}

// `this->folder` is the member; the parameter of the same name has been moved from by then.
// Members are initialised in the order of their declaration, so `folder` must be declared before
// `path`.
SettingsFile::SettingsFile(std::filesystem::path folder, LogLine log)
    : folder(std::move(folder)), path(this->folder / FileName), log(std::move(log)) {}

Settings SettingsFile::Load() {
    const std::string where = path.string();
    // O_NONBLOCK keeps the open from waiting for a writer when a FIFO stands under the file's
    // name; the fstat below then turns it away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            found = Found::Missing;
            log("settings: none kept yet (" + where + "), the game starts with its defaults");
        } else {
            found = Found::Unreadable;
            log("settings: " + where + " cannot be read (" + Reason(errno) +
                "); the game starts with its defaults and leaves the file as it is");
        }
        return {};
    }
    std::string text;
    std::string problem;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = Reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a plain file";
    } else {
        // The extra byte shows a file that is too big: 65536 bytes are accepted, 65537 are not.
        // The size is counted as it is read, so a file that grows meanwhile is bounded too.
        std::vector<char> buffer(LargestFile + 1);
        for (;;) {
            ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = Reason(errno);
                break;
            }
            if (n == 0) break;
            text.append(buffer.data(), static_cast<size_t>(n));
            if (text.size() > LargestFile) {
                problem = "bigger than " + std::to_string(LargestFile / 1024) + " KiB";
                break;
            }
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        found = Found::Unreadable;
        log("settings: " + where + " cannot be read (" + problem +
            "); the game starts with its defaults and leaves the file as it is");
        return {};
    }
    // A blank file holds nothing to lose, so unlike a damaged one it may be replaced by Save.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        found = Found::Empty;
        log("settings: " + where + " is empty, the game starts with its defaults");
        return {};
    }
    std::string error;
    // Looked for before parsing because Parse skips comment lines unread and would let a zero byte
    // in one pass.
    if (text.find('\0') != std::string::npos) error = "it holds a zero byte";
    std::optional<Settings> settings = error.empty() ? Settings::Parse(text, error) : std::nullopt;
    if (!settings) {
        found = Found::Damaged;
        log("settings: " + where + " is damaged (" + error +
            "); the game starts with its defaults and leaves the file as it is");
        return {};
    }
    found = Found::Settings;
    return *settings;
}

bool SettingsFile::Save(const Settings& settings) {
    if (found == Found::Damaged || found == Found::Unreadable) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The temporary file sits in the same folder so that the rename stays within one file system
    // and swaps the file in one step: a reader finds the old text or the new, never half of it.
    // mkstemp fills in the X's in place.
    std::string temporary = (folder / (std::string(FileName) + ".XXXXXX")).string();
    const std::string text = settings.Format();
    std::string failure;
    int fd = ec ? -1 : ::mkstemp(temporary.data());
    if (ec) {
        failure = ec.message();
    } else if (fd < 0) {
        failure = Reason(errno);
    } else {
        // The data is synced before the rename, or a crash could leave the new name on a file
        // whose contents never reached the disk.
        bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        // Kept now because close may overwrite errno.
        int writeError = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            writeError = errno;
        }
        if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
            written = false;
            writeError = errno;
        }
        if (!written) {
            failure = Reason(writeError);
            ::unlink(temporary.c_str());
        }
    }
    if (!failure.empty()) {
        // Only the first failure is logged, so a disk that stays full does not add a line at each
        // save.
        if (!failureLogged)
            log("settings: cannot write " + path.string() + " (" + failure + "); what was kept stays as it was");
        failureLogged = true;
        return false;
    }
    // The rename itself is on the disk once the folder is.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#ifdef __EMSCRIPTEN__
    // The page's copy of the folder goes to the browser's storage at once (when the page mounted it there).
    // clang-format off
    EM_ASM({
        if (Module.persistSettings) Module.persistSettings();
    });
    // clang-format on
#endif
    // Syncing the folder does not affect the result: true means the new file is in place.
    return true;
}

}  // namespace lh
