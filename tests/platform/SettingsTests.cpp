// The settings file: its text format, where it lives, reading a missing, empty, damaged or unreadable
// file (defaults, one log line, and the file left as it was), and atomic writes that may fail.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "DiskAssets.h"
#include "SettingsFile.h"
#include "TempFolder.h"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

// Returns the file's exact bytes, line ends and zero bytes included. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
    // Replaces whatever the file held; the unnamed stream closes at the end of the statement, so
    // the text can be read back at once.
    std::ofstream(file, std::ios::binary) << text;
}

// The files of a folder, to see that a write left no temporary file behind.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to make the comparison
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The variables a case gives, for the lookups that read the environment.
const std::map<std::string, std::string>* fakeEnvironment = nullptr;
// Answers as getenv does: a null pointer for a variable that is not set, and an empty string for
// one set to nothing, two cases the tables below tell apart. fakeEnvironment must point to a live
// map before the call, and the returned text belongs to that map.
const char* FakeEnvironment(const char* name) {
    auto found = fakeEnvironment->find(name);
    return found == fakeEnvironment->end() ? nullptr : found->second.c_str();
}

// A settings file in a folder of its own, with the lines it logs.
struct FileFixture {
    // The order of the members matters: file is built last because it needs the folder's path and
    // writes to log, and it is destroyed first.
    TempFolder folder;
    std::vector<std::string> log;
    // The callback holds this fixture's address, so a fixture has to stay where it was built; a
    // copy's lines would end up in the first one's log.
    SettingsFile file{folder.Path(), [this](const std::string& line) { log.push_back(line); }};
    fs::path Path() const { return file.Path(); }
};

TEST(SettingsText, ReadsWhatTheGameAndAParentWrite) {
    std::string error;
    // The text mixes what a hand-edited file may hold: a comment, a blank line, a Windows line
    // end, spaces before a key and after a value, no spaces around the equals sign, several spaces
    // between two names, and a setting that is commented out.
    auto settings = Settings::Parse(
        "# a comment\n\nmute = yes\r\n  won=Level1Shadow   Level2Boat  \n# colour = blue\nsome.later-key_2 = any "
        "text\n",
        error);
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->Flag(Settings::Mute, false));
    EXPECT_EQ(settings->Names("won"), (std::vector<std::string>{"Level1Shadow", "Level2Boat"}));
    EXPECT_EQ(settings->Get("some.later-key_2"), "any text") << "a key the game does not know is kept";
    EXPECT_FALSE(settings->Get("colour"));

    // What it writes reads back the same, the keys it does not know included.
    auto again = Settings::Parse(settings->Format(), error);
    ASSERT_TRUE(again) << error << "\n" << settings->Format();
    EXPECT_EQ(*again, *settings);
    EXPECT_EQ(settings->Format().substr(0, 1), "#") << "the file says what it is";
}

TEST(SettingsText, ADamagedTextNamesItsLine) {
    // line is a piece of the expected error: a line number or a few words of the reason.
    struct Case {
        std::string text, line;
    };
    const Case cases[] = {
        {"mute\n", "line 1:"},           {"# fine\nmute = yes\n= yes\n", "line 3:"},
        {"Mute = yes\n", "line 1:"},     {"mute = yes\nmute = no\n", "twice"},
        {"mute = maybe\n", "yes or no"}, {"mute = \n", "yes or no"},
        {"note = a\tb\n", "printable"},  {"note = " + std::string(5000, 'x') + "\n", "longer than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Settings::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(SettingsText, FlagsAndNamesHaveTheirDefaults) {
    Settings settings;
    EXPECT_TRUE(settings.Empty());
    // The same missing key answers true and then false: the default comes from the caller and is
    // not kept in the settings.
    EXPECT_TRUE(settings.Flag(Settings::Mute, true));
    EXPECT_FALSE(settings.Flag(Settings::Mute, false));
    EXPECT_TRUE(settings.Names("won").empty());
    settings.SetFlag(Settings::Mute, true);
    settings.SetNames("won", {"Level3Shapes"});
    EXPECT_EQ(settings.Format().find("mute = yes\n") != std::string::npos, true) << settings.Format();
    EXPECT_EQ(settings.Names("won"), std::vector<std::string>{"Level3Shapes"});
}

TEST(SettingsFolder, FollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string folder;
    };
    // A variable counts only when it holds an absolute path; otherwise the next one is tried. With
    // none left the folder is empty, which tells the caller that there is no place to keep
    // settings.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}}, "/cfg/littlehands"},
        {"HOME only", {{"HOME", "/home/a"}}, "/home/a/.config/littlehands"},
        {"a relative XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/a"}},
         "/home/a/.config/littlehands"},
        {"an empty XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}},
         "/home/a/.config/littlehands"},
        {"nothing", {}, ""},
        {"a relative HOME", {{"HOME", "home"}}, ""},
    };
    for (const Case& c : cases) {
        // Set before the lookup runs, since FakeEnvironment reads through this pointer; the case
        // outlives the call.
        fakeEnvironment = &c.environment;
        fs::path folder = SettingsFolder(FakeEnvironment);
        EXPECT_EQ(folder, fs::path(c.folder)) << c.name;
    }
}

// Every file the game cannot use means the defaults and one log line; one it cannot read stays as the
// parent left it, while a missing or empty one may be written.
TEST(SettingsFile, AFileItCannotUseGivesTheDefaultsAndOneLogLine) {
    // found is the state Load must report, logged a piece of its one log line, and mayWrite
    // whether a Save after that Load is to succeed.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // puts something at the file's place, or nothing
        SettingsFile::Found found;
        const char* logged;
        bool mayWrite;
    };
    // Some rows need care. The zero-byte text is given its length, 13, or the string would end
    // before the zero. The 71,680 number signs would otherwise be one long comment, so it is the
    // size that is refused. The last link points to a path below itself, so following it never
    // ends and the system gives up with an error.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, SettingsFile::Found::Missing, "none kept yet", true},
        {"empty", [](const fs::path& p) { WriteFile(p, ""); }, SettingsFile::Found::Empty, "is empty", true},
        {"blank lines", [](const fs::path& p) { WriteFile(p, "\n \n"); }, SettingsFile::Found::Empty, "is empty", true},
        {"damaged", [](const fs::path& p) { WriteFile(p, "mute = yes\ngarbage\n"); }, SettingsFile::Found::Damaged,
         "line 2", false},
        {"a zero byte", [](const fs::path& p) { WriteFile(p, std::string("mute = yes\n\0\n", 13)); },
         SettingsFile::Found::Damaged, "zero byte", false},
        {"cut off by a crash", [](const fs::path& p) { WriteFile(p, "mute = y"); }, SettingsFile::Found::Damaged,
         "yes or no", false},
        {"too big", [](const fs::path& p) { WriteFile(p, std::string(70 * 1024, '#')); },
         SettingsFile::Found::Unreadable, "bigger than", false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, SettingsFile::Found::Unreadable,
         "not a plain file", false},
        {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, SettingsFile::Found::Unreadable,
         "not a plain file", false},
        {"a link to nowhere readable", [](const fs::path& p) { fs::create_symlink(p.string() + "/x", p); },
         SettingsFile::Found::Unreadable, "cannot be read", false},
    };
    for (const Case& c : cases) {
        FileFixture f;
        c.make(f.Path());
        std::error_code ec;
        // The error code is needed for the looping link, where the plain form would throw. Only a
        // regular file is read for the later comparison, because opening the pipe here would wait
        // for a writer.
        const bool aFile = fs::is_regular_file(f.Path(), ec);
        const std::string before = aFile ? ReadFile(f.Path()) : "";
        // Load has to come before Save, as the table ties the right to write to what was found on
        // loading.
        Settings settings = f.file.Load();
        EXPECT_TRUE(settings.Empty()) << c.name;
        EXPECT_EQ(f.file.LastLoad(), c.found) << c.name;
        ASSERT_EQ(f.log.size(), 1u) << c.name;
        EXPECT_NE(f.log[0].find(c.logged), std::string::npos) << c.name << ": " << f.log[0];
        EXPECT_NE(f.log[0].find(f.Path().string()), std::string::npos) << "the line names the file";

        Settings muted;
        muted.SetFlag(Settings::Mute, true);
        EXPECT_EQ(f.file.Save(muted), c.mayWrite) << c.name;
        if (c.mayWrite) {
            EXPECT_EQ(ReadFile(f.Path()), muted.Format()) << c.name;
        } else if (aFile) {
            EXPECT_EQ(ReadFile(f.Path()), before) << c.name << ": the parent's file must stay as it was";
        }
        EXPECT_EQ(f.log.size(), 1u) << c.name << ": a refused write is not another problem to report";
    }
}

// Starts from a file that already has a key unknown to the game, so the test covers replacing a
// file as well as carrying that key through a load, a change and a save.
TEST(SettingsFile, WritesAtomicallyAndReadsBackWhatItWrote) {
    FileFixture f;
    WriteFile(f.Path(), "mute = no\nlater = kept\n");
    Settings settings = f.file.Load();
    EXPECT_EQ(f.file.LastLoad(), SettingsFile::Found::Settings);
    EXPECT_TRUE(f.log.empty()) << "a good file is read without a word";
    settings.SetFlag(Settings::Mute, true);
    ASSERT_TRUE(f.file.Save(settings));
    EXPECT_EQ(FilesIn(f.folder.Path()), std::vector<std::string>{SettingsFile::FileName})
        << "no temporary file is left behind";

    // A second object on the same folder has to take its values from the disk, not from anything
    // the first one remembers.
    SettingsFile again(f.folder.Path(), [&](const std::string& line) { f.log.push_back(line); });
    Settings read = again.Load();
    EXPECT_TRUE(read.Flag(Settings::Mute, false));
    EXPECT_EQ(read.Get("later"), "kept");
    EXPECT_TRUE(f.log.empty());
}

TEST(SettingsFile, MakesItsFolderAndSaysSoWhenItCannot) {
    TempFolder top;
    std::vector<std::string> log;
    auto logLine = [&](const std::string& line) { log.push_back(line); };
    // Neither config nor littlehands exists yet, so saving has to create two levels of folders.
    SettingsFile deep(fs::path(top.Path()) / "config" / "littlehands", logLine);
    deep.Load();
    EXPECT_TRUE(deep.Save(Settings{}));
    EXPECT_TRUE(fs::is_regular_file(deep.Path()));

    // A plain file stands where the folder should be.
    WriteFile(top.File("blocked"), "");
    // The path leads through a plain file, so this folder cannot be created, whatever the user's
    // rights.
    SettingsFile blocked(fs::path(top.Path()) / "blocked" / "littlehands", logLine);
    // Both objects write to the same log; clearing it leaves only the lines of the blocked one to
    // be counted.
    log.clear();
    blocked.Load();
    EXPECT_FALSE(blocked.Save(Settings{}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("cannot write"), std::string::npos) << log[1];
}

// A full disk: the file may not grow past a few bytes, so writing the temporary file fails part-way.
TEST(SettingsFile, AWriteThatFailsLeavesTheOldFileAndIsReportedOnce) {
    FileFixture f;
    const std::string kept = "mute = no\n";
    WriteFile(f.Path(), kept);
    Settings settings = f.file.Load();
    settings.SetFlag(Settings::Mute, true);
    // The three names alone take 36 bytes with their spaces, well over the 16-byte limit set
    // below, while the old file's 10 bytes fit under it.
    settings.SetNames("won", {"Level1Shadow", "Level2Boat", "Level3Shapes"});

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which by default kills the process. Once it
    // is ignored, the write returns an error instead, so this must come before the limit is
    // lowered.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit goes down. The hard limit stays as it was, which lets an ordinary user
    // raise the soft one again afterwards.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The results are kept and checked later, because the limit holds for the whole process: a
    // test report written to a file could fail under it too.
    bool first = f.file.Save(settings);
    bool second = f.file.Save(settings);
    // The limit is lifted before the signal gets its old handling back; the other way round, a
    // write in between could end the process.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The old text is whole and no other file remains, so the failed attempts neither touched the
    // real file nor left their partial one behind.
    EXPECT_EQ(ReadFile(f.Path()), kept);
    EXPECT_EQ(FilesIn(f.folder.Path()), std::vector<std::string>{SettingsFile::FileName});
    ASSERT_EQ(f.log.size(), 1u) << "one line however often it fails";
    EXPECT_NE(f.log[0].find("cannot write"), std::string::npos) << f.log[0];

    // Once there is room again the next change is kept.
    EXPECT_TRUE(f.file.Save(settings));
    EXPECT_EQ(ReadFile(f.Path()), settings.Format());
}

TEST(AssetFolders, BesideTheBinaryThenShareThenXdgDataFolders) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> folders;
    };
    // The order of each list is part of what is checked. In /x/share:relative::/y/share/ the
    // relative and the empty entry are dropped, which leaves two folders. Without HOME and
    // XDG_DATA_HOME only the user's own data folder is missing from the list; the others stay.
    const Case cases[] = {
        {"defaults",
         {{"HOME", "/home/a"}},
         {"/opt/lh/bin/assets", "/opt/lh/share/littlehands", "/home/a/.local/share/littlehands",
          "/usr/local/share/littlehands", "/usr/share/littlehands"}},
        {"XDG variables",
         {{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/x/share:relative::/y/share/"}},
         {"/opt/lh/bin/assets", "/opt/lh/share/littlehands", "/data/littlehands", "/x/share/littlehands",
          "/y/share/littlehands"}},
        {"no HOME",
         {},
         {"/opt/lh/bin/assets", "/opt/lh/share/littlehands", "/usr/local/share/littlehands", "/usr/share/littlehands"}},
    };
    for (const Case& c : cases) {
        fakeEnvironment = &c.environment;
        auto folders = AssetFolders("/opt/lh/bin", FakeEnvironment);
        std::vector<std::string> names;
        // Folders are compared as normalised text, so /opt/lh/bin/../share/littlehands would equal
        // /opt/lh/share/littlehands. This works on the text alone, and none of these folders has
        // to exist.
        for (auto& folder : folders) names.push_back(folder.lexically_normal().string());
        EXPECT_EQ(names, c.folders) << c.name;
    }
}

}  // namespace
}  // namespace lh::test
