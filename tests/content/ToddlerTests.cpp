// The toddler: a player with a small child's hands. The same seed plays the same game; with no noise it
// plays as the autoplay player does; each level ends with a report, and a level it cannot win in its time
// is reported and ends the run.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace lh::test {
namespace {

struct Report {
    std::string level;
    double seconds = 0;
    int attempts = 0, successes = 0;
    bool timeout = false;
};

std::vector<Report> Reports(const GameRun& run) {
    std::vector<Report> out;
    for (auto& l : run.trace) {
        if (l.event != "toddler") continue;
        Report r;
        std::string mark;
        std::istringstream in(l.details);
        in >> r.level >> r.seconds >> r.attempts >> r.successes >> mark;
        r.timeout = mark == "timeout";
        out.push_back(r);
    }
    return out;
}

// The trace without the toddler's own lines.
std::string GameEvents(const GameRun& run) {
    std::string out;
    for (auto& l : run.trace)
        if (l.event != "toddler") out += std::to_string(l.time) + " " + l.event + " " + l.details + "\n";
    return out;
}

TEST(Toddler, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    const std::string args = " --scene Level1Shadow --seconds 400 --silent 2>/dev/null";
    GameRun first = RunGame("--toddler 5" + args), again = RunGame("--toddler 5" + args),
            other = RunGame("--toddler 6" + args);
    ASSERT_EQ(first.exitCode, 0) << first.text;
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(first.text, other.text);
    // Its hands miss: over two seeds some of its moves come to nothing, yet the level is won.
    std::vector<Report> a = Reports(first), b = Reports(other);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(a[0].level, "Level1Shadow");
    EXPECT_FALSE(a[0].timeout);
    EXPECT_GT(a[0].attempts + b[0].attempts, a[0].successes + b[0].successes);
}

// Without noise its hand is the perfect one: the game it plays is the autoplay player's, event for event,
// in a drag level, a tap level, a level whose finger walks in, and from boot through level select.
TEST(Toddler, WithoutNoiseItPlaysLikeTheAutoplayPlayer) {
    for (std::string scene : {"Level2Boat", "Level12", "Level8Puzzle", "MainMenu"}) {
        SCOPED_TRACE(scene);
        const std::string args = " --scene " + scene + " --seconds 260 --silent 2>/dev/null";
        GameRun perfect = RunGame("--autoplay" + args), toddler = RunGame("--toddler 9 --toddler-noise 0" + args);
        ASSERT_EQ(toddler.exitCode, 0) << toddler.text;
        EXPECT_EQ(GameEvents(toddler), GameEvents(perfect));
        std::vector<Report> reports = Reports(toddler);
        ASSERT_FALSE(reports.empty());
        for (const Report& r : reports) {
            EXPECT_EQ(r.attempts, r.successes) << r.level << ": a perfect hand missed";
            EXPECT_GT(r.successes, 0) << r.level;
        }
    }
}

// The report of a won level: the time from the level's start to its show, and one success for each click
// that came with a move (here every click before the show).
TEST(Toddler, AWonLevelIsReportedWithItsTimeAttemptsAndSuccesses) {
    GameRun run = RunGame("--toddler 2 --scene Level3Shapes --seconds 900 --silent 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    std::vector<Report> reports = Reports(run);
    ASSERT_FALSE(reports.empty());
    const Report& r = reports[0];
    EXPECT_EQ(r.level, "Level3Shapes");
    EXPECT_FALSE(r.timeout);
    double won = -1;
    for (auto& l : run.trace)
        if (l.event == "won" && l.details == "Level3Shapes") won = l.time;
    EXPECT_NEAR(r.seconds, won, 0.001);
    EXPECT_GE(r.attempts, r.successes);
    EXPECT_EQ(r.successes, ClicksBeforeShow(run, "Level3Shapes"));
}

TEST(Toddler, ALevelNotWonInItsTimeIsReportedAndEndsTheRun) {
    GameRun run = RunGame("--toddler 1 --toddler-limit 5 --scene Level1Shadow --seconds 600 --silent 2>&1");
    EXPECT_EQ(run.exitCode, 4) << run.text;
    EXPECT_NE(run.text.find("toddler: a level was not won within its time limit"), std::string::npos) << run.text;
    std::vector<Report> reports = Reports(run);
    ASSERT_EQ(reports.size(), 1u) << run.text;
    EXPECT_TRUE(reports[0].timeout);
    EXPECT_NEAR(reports[0].seconds, 5.0, 0.02);
    // It stopped there, not at the run's own end.
    EXPECT_LT(run.trace.back().time, 5.1) << run.text;
}

}  // namespace
}  // namespace lh::test
