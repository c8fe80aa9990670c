// The game binary's command line: a headless traced run, the help text, and the mistakes it refuses.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace lh::test {
namespace {

namespace fs = std::filesystem;

// Tests run the built binary as a child process and judge it by its exit code and the text of its
// two output streams, which Start gathers here. The fixture first lays out a private assets
// folder, Start runs one command and reads the redirected files back, and the tests then compare
// whole lines or search for fragments. The code stays -1 when the command did not end by a normal
// exit.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty one.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A closing newline adds no empty last line: "a\nb\n" gives two lines and empty text gives none,
// so a count of 1 means exactly one message.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A scratch folder of this test process, removed at the end.
class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the path, so leftovers are removed before each.
        dir = fs::temp_directory_path() / ("littlehands-cli-" + std::to_string(getpid()));
        fs::remove_all(dir);
        // The fixture's content plus one of the build's generated sounds.
        assets = dir / "assets";
        // The sounds folder must exist before the single file is copied, because copy_file creates
        // no directories.
        fs::create_directories(assets / "sounds");
        fs::copy(fs::path(LH_FIXTURES) / "cli", assets, fs::copy_options::recursive);
        fs::copy_file(fs::path(LH_BUILD_ASSETS) / "sounds" / "click.wav", assets / "sounds" / "click.wav");
    }
    // Also runs after a failed ASSERT, which leaves only the test body.
    void TearDown() override { fs::remove_all(dir); }

    // `environment` goes in front of the command, as `env` takes it.
    Outcome Start(const std::string& args, const std::string& environment = "") {
        // Each run overwrites these two files. Their text is copied into the Outcome, so a test
        // can start the binary twice and still compare both results.
        fs::path out = dir / "out.txt", err = dir / "err.txt";
        // The paths are quoted so that spaces survive the shell, while args is left bare so that
        // the shell splits it into separate options. Input comes from /dev/null, so the binary
        // cannot sit waiting for the terminal.
        std::string command = (environment.empty() ? "" : "env " + environment + " ") + "'" + LH_BINARY + "' " + args +
                              " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        int status = std::system(command.c_str());
        Outcome r;
        // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512 and has to be unpacked.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }
    std::string Assets() const { return "--assets '" + assets.string() + "'"; }

    fs::path dir, assets;
};

TEST_F(CommandLine, AHeadlessTracedRunPrintsTimedEventLinesAndExitsCleanly) {
    Outcome r = Start("--headless --scene Pond --seconds 2 --trace " + Assets());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = Lines(r.out);
    // Guards the reads of lines[0] and lines[1] below.
    ASSERT_GE(lines.size(), 2u) << r.out;
    // regex_match must cover the whole line, so "0.017 sound click" passes while "0.02 sound
    // click" fails for want of a third decimal.
    const std::regex shape(R"(\d+\.\d{3} [a-z]+ \S.*)");
    for (auto& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << "not <seconds> <event> <details>: " << line;
    EXPECT_EQ(lines[0], "0.000 scene Pond");
    // The sound on start plays in the first frame, 1/60 s in.
    EXPECT_EQ(lines[1], "0.017 sound click");
}

TEST_F(CommandLine, HelpListsEveryOption) {
    Outcome r = Start("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--scene", "--size", "--seed", "--mute", "--silent", "--headless", "--fullscreen",
                               "--kiosk", "--seconds", "--autoplay", "--trace", "--screenshot", "--assets", "--help",
                               "--toddler", "--screen-inches", "--toddler-noise", "--toddler-limit"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_NE(r.out.find("default 1280x720"), std::string::npos) << r.out;
}

// Runs each language twice. With --trace the name is a log event on standard output; without it
// the bare name goes to standard error and standard output stays empty.
TEST_F(CommandLine, TheLanguageLineNamesTheSystemsLanguageInTheTraceOrOnStandardError) {
    struct Case {
        const char* lang;  // LANG, or nothing set at all
        const char* named;
    };
    for (Case c : {Case{"nb_NO.UTF-8", "nb_NO"}, Case{"fr_CA", "fr_CA"}, Case{"", "C"}}) {
        // Clears what the test process inherited, since LC_ALL and LC_MESSAGES outrank LANG and
        // would hide the value under test.
        std::string environment = "-u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG";
        if (*c.lang) environment += std::string(" LANG=") + c.lang;
        std::string run = "--headless --scene Diagnostics --seconds 0.1 " + Assets();
        Outcome traced = Start(run + " --trace", environment);
        ASSERT_EQ(traced.code, 0) << traced.err;
        // The newline ends the search text, so "nb_NO.UTF-8" with its encoding still attached
        // would not match "nb_NO".
        EXPECT_NE(traced.out.find(std::string("0.017 log ") + c.named + "\n"), std::string::npos) << traced.out;
        Outcome quiet = Start(run, environment);
        ASSERT_EQ(quiet.code, 0) << quiet.err;
        EXPECT_EQ(quiet.out, "") << "standard output is the trace's alone";
        EXPECT_EQ(quiet.err, std::string(c.named) + "\n") << "the debug log";
    }
}

struct MistakeCase {
    const char* name;
    std::string args;  // "ASSETS" stands for the scratch assets option
    int code;
    std::vector<std::string> fragments;  // each must be in the message on standard error
    bool brokenScene = false;            // a scene with an unknown component lies among the others
};

// GoogleTest prints parameters through this, so a failure shows the case's name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const MistakeCase& c) {
    return os << c.name;
}

// Each case gets its own SetUp and TearDown, so a scene file written for one case is gone before
// the next.
class Mistakes : public CommandLine, public testing::WithParamInterface<MistakeCase> {};

TEST_P(Mistakes, AreRefusedWithAClearMessageAndTheirExitCode) {
    const MistakeCase& c = GetParam();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the binary starts.
    if (c.brokenScene)
        std::ofstream(assets / "scenes" / "Broken.json")
            << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    std::string args = c.args;
    // Replaces the first occurrence only; 6 is the length of "ASSETS". The path is known only once
    // SetUp has run, hence the placeholder.
    if (auto at = args.find("ASSETS"); at != std::string::npos) args.replace(at, 6, Assets());
    Outcome r = Start(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, "") << "nothing started";
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    for (auto& f : c.fragments) EXPECT_NE(r.err.find(f), std::string::npos) << "no " << f << " in: " << r.err;
}

// In these cases a mistake on the command line exits with 2 and bad content with 1. The last case
// asks for Pond, which is not the broken scene, and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Mistakes,
    testing::Values(
        MistakeCase{"an unknown option", "--headless --bogus ASSETS", 2, {"unknown option \"--bogus\""}},
        MistakeCase{
            "an unknown scene", "--headless --trace --scene Lake ASSETS", 2, {"unknown scene \"Lake\"", "Pond"}},
        MistakeCase{"an option without its value", "--headless ASSETS --seconds", 2, {"--seconds", "needs a value"}},
        MistakeCase{"seconds that are not a number", "--headless --seconds soon ASSETS", 2, {"--seconds", "soon"}},
        // A headless run of no end at all would never stop.
        MistakeCase{"seconds that are NaN", "--headless --seconds nan ASSETS", 2, {"--seconds", "nan"}},
        MistakeCase{"seconds without end", "--headless --seconds inf ASSETS", 2, {"--seconds", "inf"}},
        MistakeCase{"a size that is not WxH", "--headless --size 640 ASSETS", 2, {"--size", "640"}},
        MistakeCase{"a toddler beside the autoplay player", "--headless --toddler 1 --autoplay ASSETS", 2,
                    {"--toddler", "without --autoplay"}},
        MistakeCase{"a screen of no size", "--headless --toddler 1 --screen-inches 0 ASSETS", 2,
                    {"--screen-inches", "positive"}},
        MistakeCase{"a noise that is not a number", "--headless --toddler 1 --toddler-noise nan ASSETS", 2,
                    {"--toddler-noise", "nan"}},
        MistakeCase{"a broken scene among the others",
                    "--headless --trace --scene Pond ASSETS",
                    1,
                    {"Broken.json", "field type", "a known component type"},
                    true}));

}  // namespace
}  // namespace lh::test
