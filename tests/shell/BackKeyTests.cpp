// The back key: from a level to level select, nothing on the boot and level-select screens.

#include <gtest/gtest.h>

#include "shell/BackKey.h"
#include "ShellTestKit.h"

namespace lh::test {
namespace {

TEST(BackKey, LeavesALevelForLevelSelectAndStaysOnTheOtherScreens) {
    struct Case {
        const char* scene;
        const char* after;
    };
    for (const Case& c : {Case{"Level1Shadow", "SellectScene"}, Case{"Level12", "SellectScene"},
                          Case{"SellectScene", "SellectScene"}, Case{"MainMenu", "MainMenu"}}) {
        SCOPED_TRACE(c.scene);
        SceneDriver driver(c.scene);
        driver.Step();
        size_t loads = driver.Events("scene").size();
        BackKey(driver.world());
        driver.Step();
        EXPECT_EQ(driver.world().SceneName(), c.after);
        EXPECT_EQ(driver.Events("scene").size(), loads + (std::string(c.scene) == c.after ? 0u : 1u));
    }
}

}  // namespace
}  // namespace lh::test
