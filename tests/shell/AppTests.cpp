// The game binary, headless: it boots into level select at five seconds, and its autoplay player picks
// the first level it has not won about a second after level select appears, and never a won one.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SceneDriver.h"

namespace lh::test {
namespace {

// The trace lines of a headless run of the game with `arguments`.
std::vector<TraceLine> RunGame(const std::string& arguments) {
    std::string command = std::string(LH_BINARY) + " --headless --trace " + arguments;
    std::vector<TraceLine> lines;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return lines;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::istringstream line(buffer);
        TraceLine t;
        line >> t.time >> t.event;
        std::getline(line >> std::ws, t.details);
        lines.push_back(t);
    }
    EXPECT_EQ(pclose(out), 0) << command;
    return lines;
}

std::vector<TraceLine> SceneLoads(const std::vector<TraceLine>& lines) {
    std::vector<TraceLine> loads;
    for (auto& l : lines)
        if (l.event == "scene") loads.push_back(l);
    return loads;
}

TEST(App, BootsIntoLevelSelectAtFiveSeconds) {
    std::vector<TraceLine> loads = SceneLoads(RunGame("--seconds 8"));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].details, "MainMenu");
    EXPECT_EQ(loads[0].time, 0.0);
    EXPECT_EQ(loads[1].details, "SellectScene");
    EXPECT_GE(loads[1].time, 5.0);
    EXPECT_LE(loads[1].time, 5.0 + SceneDriver::Frame + 0.001);
}

TEST(App, AutoplayTapsTheFirstLevelAfterAboutASecond) {
    std::vector<TraceLine> loads = SceneLoads(RunGame("--autoplay --scene SellectScene --seconds 3"));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].details, "Level1Shadow");
    EXPECT_GE(loads[1].time, 1.0);
    EXPECT_LE(loads[1].time, 1.2);
}

TEST(App, AutoplayNeverGoesBackToALevelItHasWon) {
    std::vector<TraceLine> lines = RunGame("--autoplay --seconds 150");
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
