#pragma once
// The settings file in the user's config folder: read with a check, written atomically.

#include <filesystem>
#include <functional>
#include <string>

#include "DiskAssets.h"
#include "Settings.h"

namespace lh {

// Where a parent's settings live: $XDG_CONFIG_HOME/littlehands, else ~/.config/littlehands; empty when
// neither variable gives an absolute folder. In a web page, the folder the page keeps in the browser's
// storage.
std::filesystem::path SettingsFolder(EnvironmentLookup environment);

class SettingsFile {
public:
    using LogLine = std::function<void(const std::string& line)>;
    static constexpr const char* FileName = "settings.conf";

    // The file `FileName` in `folder`; `log` takes the few lines the file has to report.
    SettingsFile(std::filesystem::path folder, LogLine log);

    // Reads the file. A missing, empty, damaged or unreadable one gives the defaults (no values) and
    // one log line; a damaged or unreadable one is left as it is from then on: Save does not write
    // over what the game could not read.
    Settings Load();
    // Writes `settings` whole: a temporary file beside the real one, flushed to the disk, then renamed
    // over it, so the file is always either the old one or the new one. False when it could not (the
    // old file stays as it was; the first failure of a run is logged) or when Load found a file it must
    // not write over.
    bool Save(const Settings& settings);

    // What the last Load found.
    enum class Found { Nothing, Missing, Empty, Settings, Damaged, Unreadable };
    Found LastLoad() const { return found; }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path folder, path;
    LogLine log;
    Found found = Found::Nothing;
    bool failureLogged = false;
};

}  // namespace lh
