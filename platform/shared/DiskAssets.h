#pragma once
// Content read from a folder on disk (the build's assets folder beside the binary).
//
// Only regular files are read (a symbolic link is followed); a folder, a device, a FIFO, a socket or a
// link that loops stands where a file should be is reported as such, never read. Each kind of file has a
// size bound far above what the game ships, so a damaged or hostile file can neither exhaust memory nor
// hold the start for minutes: scene, template, include and project files (.json) 4 MB, sprites (.svg)
// 2 MB, sounds 16 MB (.wav) and 32 MB (.ogg, the music), anything else 4 MB. Text files (.json, .svg)
// must hold no NUL byte.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Assets.h"

namespace lh {

class DiskAssets : public AssetSource {
public:
    // `soundsRoot`: where a sound the root lacks is read from, when not empty (the build's assets, for a run on
    // the source folder, which holds only the score: the other sounds are made at build time).
    explicit DiskAssets(std::filesystem::path root, std::filesystem::path soundsRoot = {})
        : root(std::move(root)), soundsRoot(std::move(soundsRoot)) {}
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::string Problem(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override;
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override;
    std::string Describe(const std::string& path) const override;
    const std::filesystem::path& Root() const { return root; }

    // The largest file of the kind `path` names that is read, in bytes.
    static uintmax_t SizeBound(const std::string& path);

private:
    // Only plain relative paths inside the root: content names never climb out of the assets folder.
    bool Safe(const std::string& path) const;
    // Reads the file into `out`; on failure gives what is wrong, as Problem says it.
    std::optional<std::string> Load(const std::string& path, std::string* out) const;
    // The folder a path is read under: soundsRoot for a sound the root lacks, the root for the rest.
    const std::filesystem::path& Base(const std::string& path) const;
    std::filesystem::path root;
    std::filesystem::path soundsRoot;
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
// For an assets folder without the sounds the build makes (the source folder), the build's assets beside
// the binary when they have them; empty otherwise.
std::filesystem::path BuiltSoundsFor(const std::filesystem::path& root, const char* argv0);

}  // namespace lh
