// Boot: the boot scene waits five seconds from its start step, then loads level select once; leaving
// earlier takes the wait with it. The boot scene writes the system language to the debug log once.

#include <gtest/gtest.h>

#include "ShellTestKit.h"

namespace lh::test {
namespace {

std::vector<double> LoadTimes(const SceneDriver& driver, const std::string& scene) {
    std::vector<double> times;
    for (auto& line : driver.trace)
        if (line.event == "scene" && line.details == scene) times.push_back(line.time);
    return times;
}

TEST(Boot, LoadsLevelSelectOnceFiveSecondsAfterTheStartStep) {
    SceneDriver driver("MainMenu");
    // The start step runs in the first frame, so the five seconds end with frame 301.
    driver.Step(300);
    EXPECT_EQ(driver.world().SceneName(), "MainMenu");
    driver.Step();
    EXPECT_EQ(driver.world().SceneName(), "SellectScene");
    driver.RunSeconds(10);
    std::vector<double> loads = LoadTimes(driver, "SellectScene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NEAR(loads[0], 5.0 + SceneDriver::Frame, 1e-6);
}

TEST(Boot, LeavingTheBootSceneEarlyCancelsTheLoad) {
    SceneDriver driver("MainMenu", ShellFixtures());
    driver.RunSeconds(4.9);
    driver.world().LoadScene("Playroom");
    driver.Step();
    ASSERT_EQ(driver.world().SceneName(), "Playroom");
    driver.RunSeconds(10);
    EXPECT_TRUE(LoadTimes(driver, "SellectScene").empty());
    EXPECT_EQ(driver.world().SceneName(), "Playroom");
}

TEST(Boot, WritesTheSystemLanguageToTheDebugLogOnce) {
    for (std::string language : {"English", "Norwegian"}) {
        ShellWorld shell(language);
        shell.world->LoadSceneNow("MainMenu");
        shell.RunSeconds(4);
        EXPECT_EQ(shell.log, std::vector<std::string>{language});
    }
}

}  // namespace
}  // namespace lh::test
