// The scene catalogue and the level-select buttons: each OPTIONS value loads the scene of its member's
// name, a button naming a scene the game does not have is refused at load, and the real level select
// keeps every button on screen, apart from the others, on the screens the game meets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShellTestKit.h"
#include "shell/LoadingSceneBtn.h"

namespace lh::test {
namespace {

using OPTIONS = LoadingSceneBtn::OPTIONS;

// A value of the catalogue, as a scene file may also write it, and the scene it stands for.
struct CatalogueCase {
    int value;
    const char* scene;
};

class Catalogue : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(Catalogue, ButtonLoadsTheSceneOfItsMemberName) {
    SceneDriver driver("ButtonBoard", ShellFixtures());
    SceneObject* button = driver.Find("Go");
    ASSERT_NE(button, nullptr);
    button->Get<LoadingSceneBtn>()->NameScene = static_cast<OPTIONS>(GetParam().value);
    TapButton(driver, *button);
    EXPECT_EQ(driver.world().SceneName(), GetParam().scene);
    EXPECT_EQ(driver.Events("scene").back(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(EveryValue, Catalogue,
                         ::testing::Values(CatalogueCase{0, "MainMenu"}, CatalogueCase{1, "SellectScene"},
                                           CatalogueCase{2, "Level1Shadow"}, CatalogueCase{3, "Level2Boat"},
                                           CatalogueCase{4, "Level3Shapes"}, CatalogueCase{5, "Level4Animals"},
                                           CatalogueCase{6, "Level5Chest"}, CatalogueCase{7, "Level6Chest"},
                                           CatalogueCase{8, "Level7Logics"}, CatalogueCase{9, "Level8Puzzle"},
                                           CatalogueCase{10, "Level9"}, CatalogueCase{11, "Level10"},
                                           CatalogueCase{12, "Level11"}, CatalogueCase{13, "Level12"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(LevelSelect, TheBootButtonBootsAgain) {
    SceneDriver driver("ButtonBoard", ShellFixtures());
    SceneObject* button = driver.Find("Go");
    ASSERT_NE(button, nullptr);
    button->Get<LoadingSceneBtn>()->NameScene = OPTIONS::MainMenu;
    TapButton(driver, *button);
    ASSERT_EQ(driver.world().SceneName(), "MainMenu");
    double booted = driver.world().Time();
    ASSERT_TRUE(driver.RunUntil([&] { return driver.world().SceneName() == "SellectScene"; }, 10));
    // The new boot scene's start step runs in the frame after its load; five seconds from there.
    EXPECT_NEAR(driver.world().Time() - booted, SceneDriver::Frame + 5.0, 1e-6);
    driver.RunSeconds(10);
    std::vector<std::string> scenes = driver.Events("scene");
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "SellectScene"), 1);
}

// The level buttons of the real level select, in scene order.
std::vector<SceneObject*> LevelButtons(SceneDriver& driver) {
    std::vector<SceneObject*> buttons;
    for (SceneObject* o : driver.world().Objects())
        if (o->Get<LoadingSceneBtn>()) buttons.push_back(o);
    return buttons;
}

TEST(LevelSelect, EveryButtonLoadsItsLevel) {
    SceneDriver driver("SellectScene");
    size_t count = LevelButtons(driver).size();
    ASSERT_GT(count, 0u) << "level select lists no level";
    for (size_t i = 0; i < count; ++i) {
        driver.world().LoadSceneNow("SellectScene");
        driver.Step();
        SceneObject* button = LevelButtons(driver)[i];
        std::string level(LoadingSceneBtn::SceneName(button->Get<LoadingSceneBtn>()->NameScene));
        TapButton(driver, *button);
        EXPECT_EQ(driver.world().SceneName(), level) << button->Name();
    }
}

struct Screen {
    int width, height;
};

class LevelSelectLayout : public ::testing::TestWithParam<Screen> {};

// Every picture of level select lies wholly on the screen once the screen fitting has moved it, and no
// two buttons overlap, so each one can be hit on its own.
TEST_P(LevelSelectLayout, ButtonsStayOnScreenAndApart) {
    DriverOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    SceneDriver driver("SellectScene", options);
    driver.Step();
    float halfWidth = 0.5f * static_cast<float>(options.width) / driver.camera().CanvasScale();
    float halfHeight = 540.0f;
    std::vector<const UiImage*> images;
    for (SceneObject* o : driver.world().Objects())
        if (const UiImage* image = o->Get<UiImage>()) images.push_back(image);
    ASSERT_FALSE(images.empty());
    for (const UiImage* image : images) {
        Vec2 c = image->Center(), s = image->ShownSize();
        std::string name = image->Object().Name();
        EXPECT_GE(c.x - s.x / 2, -halfWidth) << name;
        EXPECT_LE(c.x + s.x / 2, halfWidth) << name;
        EXPECT_GE(c.y - s.y / 2, -halfHeight) << name;
        EXPECT_LE(c.y + s.y / 2, halfHeight) << name;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        for (size_t j = i + 1; j < images.size(); ++j) {
            Vec2 a = images[i]->Center(), b = images[j]->Center();
            Vec2 sa = images[i]->ShownSize(), sb = images[j]->ShownSize();
            bool apart = std::abs(a.x - b.x) >= (sa.x + sb.x) / 2 || std::abs(a.y - b.y) >= (sa.y + sb.y) / 2;
            EXPECT_TRUE(apart) << images[i]->Object().Name() << " overlaps " << images[j]->Object().Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelSelectLayout,
                         ::testing::Values(Screen{1920, 1080}, Screen{1280, 720}, Screen{1366, 768}, Screen{2340, 1080},
                                           Screen{2400, 1080}, Screen{2960, 1440}, Screen{2560, 1600},
                                           Screen{2048, 1536}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

struct RefusedCase {
    const char* scene;
    const char* expected;  // part of the message after the field's name
};

class RefusedButton : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedButton, IsRejectedAtLoadNamingTheField) {
    ShellWorld shell("English", {"Level12"});
    try {
        shell.world->LoadSceneNow(GetParam().scene);
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(std::string(GetParam().scene) + ".json"), std::string::npos) << message;
        EXPECT_NE(message.find("field LoadingSceneBtn.NameScene: expected"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
    // Nothing of the refused scene is built.
    EXPECT_TRUE(shell.world->Objects().empty());
    EXPECT_EQ(shell.world->SceneName(), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, RefusedButton,
                         ::testing::Values(RefusedCase{"MissingLevel", "scenes/Level12.json is missing"},
                                           RefusedCase{"UnknownLevel", "one of \"MainMenu\""}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace lh::test
