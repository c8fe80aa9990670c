// The game binary, headless: it boots into level select at five seconds, and its autoplay player picks
// the first level it has not won about a second after level select appears, and never a won one.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RunGame.h"

namespace lh::test {
namespace {

std::vector<TraceLine> SceneLoads(const std::vector<TraceLine>& lines) {
    std::vector<TraceLine> loads;
    for (auto& l : lines)
        if (l.event == "scene") loads.push_back(l);
    return loads;
}

TEST(App, BootsIntoLevelSelectAtFiveSeconds) {
    std::vector<TraceLine> loads = SceneLoads(RunGame("--seconds 8").trace);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].details, "MainMenu");
    EXPECT_EQ(loads[0].time, 0.0);
    EXPECT_EQ(loads[1].details, "SellectScene");
    EXPECT_GE(loads[1].time, 5.0);
    EXPECT_LE(loads[1].time, 5.0 + SceneDriver::Frame + 0.001);
}

TEST(App, AutoplayTapsTheFirstLevelAfterAboutASecond) {
    std::vector<TraceLine> loads = SceneLoads(RunGame("--autoplay --scene SellectScene --seconds 3").trace);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].details, "Level1Shadow");
    EXPECT_GE(loads[1].time, 1.0);
    EXPECT_LE(loads[1].time, 1.2);
}

TEST(App, AutoplayNeverGoesBackToALevelItHasWon) {
    GameRun run = RunGame("--autoplay --seconds 150");
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<TraceLine>& lines = run.trace;
    std::set<std::string> won;
    std::vector<std::string> scenes;
    for (auto& l : lines) {
        if (l.event == "won") won.insert(l.details);
        if (l.event != "scene") continue;
        scenes.push_back(l.details);
        EXPECT_EQ(won.count(l.details), 0u) << l.details << " loaded again at " << l.time;
    }
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[2], "Level1Shadow");
    EXPECT_EQ(won.count("Level1Shadow"), 1u);
    EXPECT_EQ(scenes[3], "SellectScene") << "after the show the game returns to level select";
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

// An author runs the game on the source folder, which holds no sounds (the build makes them): the
// sounds the build put beside the binary are found, and a level clicks as it does from the build.
TEST(App, RunsOnTheSourceAssetsWithTheSoundsTheBuildMade) {
    const std::string source = std::string(LH_FIXTURES) + "/../../assets";
    GameRun run = RunGame("--assets '" + source + "' --autoplay --scene Level1Shadow --seconds 15");
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_TRUE(run.Has("sound", "click")) << run.text;
    EXPECT_TRUE(run.Has("victory", "7")) << run.text;
}

}  // namespace
}  // namespace lh::test
