// The scene catalogue and the level-select buttons: each OPTIONS value loads the scene of its member's
// name, a button naming a scene the game does not have is refused at load, and the real level select
// keeps every button on screen, apart from the others, on the screens the game meets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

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

// A rectangle of level select in canvas pixels, laid out for the screen: a picture, or the free slot
// of a level whose button is still to come.
struct Shown {
    std::string name;
    Vec2 center, size;
};

// The gap between two rectangles: below 0 when they overlap.
float Gap(const Shown& a, const Shown& b) {
    float gx = std::abs(a.center.x - b.center.x) - (a.size.x + b.size.x) / 2;
    float gy = std::abs(a.center.y - b.center.y) - (a.size.y + b.size.y) / 2;
    return std::max(gx, gy);
}

// Level select is a grid of four columns and three rows in catalogue order: level n sits in row
// (n - 1) / 4 and column (n - 1) % 4. A level without a button yet keeps its slot free, so every
// level's button, those to come included, lies wholly on the screen once the screen fitting has moved
// it, and no two pictures overlap, so each one can be hit on its own.
TEST_P(LevelSelectLayout, ButtonsStayOnScreenAndApart) {
    constexpr int Columns = 4;
    constexpr int Levels = static_cast<int>(LoadingSceneBtn::SceneNames.size()) - 2;
    DriverOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    SceneDriver driver("SellectScene", options);
    driver.Step();
    float halfWidth = 0.5f * static_cast<float>(options.width) / driver.camera().CanvasScale();
    float halfHeight = 540.0f;

    std::vector<Shown> shown;
    std::map<int, Shown> levels;
    for (SceneObject* o : driver.world().Objects()) {
        const UiImage* image = o->Get<UiImage>();
        if (!image) continue;
        shown.push_back({o->Name(), image->Center(), image->ShownSize()});
        if (const LoadingSceneBtn* button = o->Get<LoadingSceneBtn>())
            levels[static_cast<int>(button->NameScene) - 1] = shown.back();
    }
    ASSERT_FALSE(levels.empty());
    std::map<int, float> columnX, rowY;
    for (const auto& [level, picture] : levels) {
        int column = (level - 1) % Columns, row = (level - 1) / Columns;
        columnX.try_emplace(column, picture.center.x);
        rowY.try_emplace(row, picture.center.y);
        EXPECT_FLOAT_EQ(picture.center.x, columnX[column]) << picture.name << " is out of its column";
        EXPECT_FLOAT_EQ(picture.center.y, rowY[row]) << picture.name << " is out of its row";
        EXPECT_EQ(picture.size, levels.begin()->second.size) << picture.name;
    }
    for (int level = 1; level <= Levels; ++level) {
        if (levels.count(level)) continue;
        int column = (level - 1) % Columns, row = (level - 1) / Columns;
        ASSERT_TRUE(columnX.count(column) && rowY.count(row)) << "no button shows where level " << level << " goes";
        shown.push_back({"the free slot of level " + std::to_string(level), {columnX[column], rowY[row]},
                         levels.begin()->second.size});
    }

    for (const Shown& r : shown) {
        EXPECT_GE(r.center.x - r.size.x / 2, -halfWidth) << r.name;
        EXPECT_LE(r.center.x + r.size.x / 2, halfWidth) << r.name;
        EXPECT_GE(r.center.y - r.size.y / 2, -halfHeight) << r.name;
        EXPECT_LE(r.center.y + r.size.y / 2, halfHeight) << r.name;
    }
    float smallest = 1e9f;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            float gap = Gap(shown[i], shown[j]);
            smallest = std::min(smallest, gap);
            EXPECT_GE(gap, 0.0f) << shown[i].name << " overlaps " << shown[j].name;
        }
    RecordProperty("smallest_gap_px", std::to_string(smallest * driver.camera().CanvasScale()));
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelSelectLayout,
                         ::testing::Values(Screen{800, 480}, Screen{1920, 1080}, Screen{1280, 720}, Screen{1366, 768},
                                           Screen{2340, 1080}, Screen{2400, 1080}, Screen{2960, 1440},
                                           Screen{2560, 1600}, Screen{2048, 1536}),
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
