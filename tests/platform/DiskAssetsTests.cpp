// The assets folder read from disk: only regular files are read, each within its kind's size bound, and
// whatever stands in a file's place instead is named in the message, never read (a FIFO or a device
// would hold the start until killed).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "DiskAssets.h"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

// Each test builds its own assets folder on disk and drops it, with everything in it, when the
// object goes out of scope, so no case sees what another has left.
class Folder {
public:
    // The process id keeps test programs that run side by side apart, and the counter keeps
    // folders within one program apart. Only scenes, sprites and templates/level01 are made here;
    // a case that puts something in another folder, such as sounds, has to create that folder
    // first, since opening a file for writing makes no folders.
    Folder() : root(fs::temp_directory_path() / ("lh-disk-" + std::to_string(::getpid()) + "-" + std::to_string(++made))) {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "templates" / "level01");
    }
    ~Folder() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run. It removes symbolic links themselves,
        // not what they point to.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& path, const std::string& text) const {
        // Binary mode keeps the byte count exact, which the cases at a size bound rely on. The
        // unnamed stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }
    fs::path root;

private:
    static inline int made = 0;
};

// One row of the table below: make puts something at path, which is relative to the assets folder,
// and gets both the folder and the full path.
struct StandIn {
    const char* name;
    const char* path;
    std::function<void(const Folder&, const fs::path&)> make;
    const char* problem;  // in what Problem says; empty when the file reads
};

// GoogleTest prints a failing case's parameter through this; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const StandIn& c) { return os << c.name; }

class WhatStandsThere : public testing::TestWithParam<StandIn> {};

TEST_P(WhatStandsThere, IsReadOrNamedWithoutReadingIt) {
    const StandIn& c = GetParam();
    Folder folder;
    c.make(folder, folder.root / c.path);
    DiskAssets assets(folder.root);
    // The measured time covers both Read and Problem. A steady clock is used because it does not
    // jump when the system time is set.
    auto start = std::chrono::steady_clock::now();
    auto bytes = assets.Read(c.path);
    std::string problem = assets.Problem(c.path);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << "reading what stands there took " << seconds << " s";
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(bytes.has_value()) << problem;
        EXPECT_EQ(problem, "");
        return;
    }
    EXPECT_FALSE(bytes.has_value());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // Whatever stands at the path has to count as existing, even a link that loops or leads
    // nowhere. Only an empty place may fail Exists, and then the message must be exactly this one.
    EXPECT_TRUE(assets.Exists(c.path) || problem == "the file is missing") << problem;
}

// These are 15 bytes, at offsets 0 to 14, so the first NUL appended in the NulAfterText case sits
// at byte 15, the number its message is expected to give. A change of this text changes that
// number.
const std::string Scene = R"({"objects": []})";

INSTANTIATE_TEST_SUITE_P(
    Disk, WhatStandsThere,
    testing::Values(
        StandIn{"File", "scenes/A.json", [](const Folder& f, const fs::path&) { f.Write("scenes/A.json", Scene); }, ""},
        StandIn{"LinkToFile", "scenes/A.json",
                [](const Folder& f, const fs::path& p) {
                    f.Write("scenes/B.json", Scene);
                    // A relative link target is resolved from the link's own folder, so this leads
                    // to scenes/B.json.
                    fs::create_symlink("B.json", p);
                },
                ""},
        StandIn{"Missing", "scenes/A.json", [](const Folder&, const fs::path&) {}, "the file is missing"},
        StandIn{"Folder", "scenes/A.json", [](const Folder&, const fs::path& p) { fs::create_directory(p); },
                "a folder, not a file"},
        StandIn{"Fifo", "scenes/A.json", [](const Folder&, const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
                "a FIFO (named pipe), not a file"},
        StandIn{"LinkLoop", "scenes/A.json",
                [](const Folder& f, const fs::path& p) {
                    // A leads to B and B back to A. Creating a link does not check its target, so
                    // the first can be made before the second exists.
                    fs::create_symlink("B.json", p);
                    fs::create_symlink("A.json", f.root / "scenes/B.json");
                },
                "a symbolic link that loops"},
        StandIn{"LinkToNothing", "scenes/A.json", [](const Folder&, const fs::path& p) { fs::create_symlink("Gone.json", p); },
                "a symbolic link to nothing"},
        StandIn{"EndlessDevice", "sprites/a.svg", [](const Folder&, const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                "a device, not a file"},
        StandIn{"RandomDevice", "sounds/a.wav",
                [](const Folder& f, const fs::path& p) {
                    fs::create_directories(f.root / "sounds");
                    fs::create_symlink("/dev/urandom", p);
                },
                "a device, not a file"},
        // A file whose reading fails though it is there: reported as unreadable, not as missing.
        StandIn{"ReadFails", "scenes/A.json", [](const Folder&, const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
                "the file cannot be read ("},
        // 4 GB of a sparse sprite: refused by its size at once, not read for a minute.
        StandIn{"SparseHuge", "sprites/a.svg",
                [](const Folder&, const fs::path& p) {
                    std::ofstream(p) << "<svg";
                    // Growing the file this way leaves a hole that takes almost no disk space. The
                    // ull suffix matters: 4 shifted by 30 is 4,294,967,296, more than a 32-bit int
                    // holds.
                    fs::resize_file(p, 4ull << 30);
                },
                "larger than 2 MB, the bound for a file of its kind"},
        StandIn{"SceneOverBound", "scenes/A.json",
                [](const Folder& f, const fs::path&) { f.Write("scenes/A.json", std::string(DiskAssets::SizeBound("a.json") + 1, ' ')); },
                "larger than 4 MB"},
        StandIn{"SceneAtBound", "scenes/A.json",
                [](const Folder& f, const fs::path&) { f.Write("scenes/A.json", std::string(DiskAssets::SizeBound("a.json"), ' ')); },
                ""},
        StandIn{"NulAfterText", "scenes/A.json", [](const Folder& f, const fs::path&) { f.Write("scenes/A.json", Scene + std::string(8, '\0')); },
                "a NUL byte at byte 15: not a text file"},
        // Sounds are binary: a NUL byte there is no fault.
        StandIn{"NulInSound", "sounds/a.wav",
                [](const Folder& f, const fs::path&) {
                    fs::create_directories(f.root / "sounds");
                    // The length is given because a string built from the literal alone would stop
                    // at the first NUL, after the 4 bytes of RIFF.
                    f.Write("sounds/a.wav", std::string("RIFF\0\0\0\0WAVE", 12));
                },
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Disk, AnUnreadableFileIsReportedAsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the ReadFails case covers this for root";
    Folder folder;
    folder.Write("scenes/A.json", Scene);
    // This replaces all permission bits, the owner's too, so opening the file fails for any user
    // but root.
    fs::permissions(folder.root / "scenes/A.json", fs::perms::none);
    DiskAssets assets(folder.root);
    EXPECT_FALSE(assets.Read("scenes/A.json"));
    EXPECT_EQ(assets.Problem("scenes/A.json"), "the file cannot be read (Permission denied)");
}

TEST(Disk, ListingNamesWhatStandsUnderAFilesNameAndNeverStopsAtALoop) {
    Folder folder;
    folder.Write("scenes/Good.json", Scene);
    // The link names itself, the shortest possible loop.
    fs::create_symlink("Loop.json", folder.root / "scenes/Loop.json");
    ::mkfifo((folder.root / "scenes/Pipe.json").c_str(), 0644);
    fs::create_directory(folder.root / "scenes/Folder.json");
    folder.Write("scenes/notes.txt", "");
    folder.Write("templates/level01/Cat.json", "{}");
    fs::create_symlink("Loop.json", folder.root / "templates/level01/Loop.json");
    DiskAssets assets(folder.root);
    // Entries come back sorted and without their extension; notes.txt is left out by its ending.
    // The folder, the loop and the pipe stay in the list, so that Problem can be asked about them
    // by name.
    EXPECT_EQ(assets.List("scenes", ".json"), (std::vector<std::string>{"Folder", "Good", "Loop", "Pipe"}));
    // Names from a tree keep their path below the listed folder.
    EXPECT_EQ(assets.ListTree("templates", ".json"), (std::vector<std::string>{"level01/Cat", "level01/Loop"}));
    EXPECT_NE(assets.Problem("scenes/Loop.json").find("loops"), std::string::npos);
}

}  // namespace
}  // namespace lh::test
