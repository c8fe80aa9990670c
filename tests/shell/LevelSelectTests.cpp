// The scene catalogue and the level-select buttons: each place in the catalogue loads its scene, level
// select shows one button per catalogue level in a grid that fits every screen the game meets, for any
// number of levels, and a catalogue or a button naming a scene the game does not have is refused at load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "ShellTestKit.h"
#include "shell/CatalogueCheck.h"
#include "shell/LevelGrid.h"
#include "shell/LoadingSceneBtn.h"

namespace lh::test {
namespace {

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
    button->Get<LoadingSceneBtn>()->NameScene = GetParam().value;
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
    button->Get<LoadingSceneBtn>()->NameScene = 0;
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
        std::string level = driver.world().Catalogue().SceneAt(button->Get<LoadingSceneBtn>()->NameScene);
        TapButton(driver, *button);
        EXPECT_EQ(driver.world().SceneName(), level) << button->Name();
    }
}

// The real assets with `levels` catalogue levels: the game's own (twelve, or more once a level is added)
// and, past them, copies of the first level's scene under new names, showing the game's pictures again.
class WithLevels : public AssetSource {
public:
    // `listed`: whether the catalogue lists the added levels (false: their scenes exist without a button).
    WithLevels(const AssetSource& source, int levels, bool listed = true)
        : source(source),
          real(static_cast<int>(Json::parse(*source.Read("catalogue.json"))["levels"].size())),
          levels(levels),
          listed(listed) {}
    std::optional<std::string> Read(const std::string& path) const override {
        if (path == "catalogue.json") return Catalogue();
        if (Extra(path)) return source.Read("scenes/Level1Shadow.json");
        return source.Read(path);
    }
    bool Exists(const std::string& path) const override { return Extra(path) || source.Exists(path); }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override {
        std::vector<std::string> names = source.List(folder, extension);
        if (folder == "scenes")
            for (int n = real + 1; n <= levels; ++n) names.push_back("Extra" + std::to_string(n));
        return names;
    }
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override {
        return source.ListTree(folder, extension);
    }

private:
    // The number of an added level's scene file; 0 for any other path.
    int Extra(const std::string& path) const {
        for (int n = real + 1; n <= levels; ++n)
            if (path == "scenes/Extra" + std::to_string(n) + ".json") return n;
        return 0;
    }
    std::string Catalogue() const {
        Json catalogue = Json::parse(*source.Read("catalogue.json"));
        for (int n = real + 1; n <= levels && listed; ++n)
            catalogue["levels"].push_back(
                {{"scene", "Extra" + std::to_string(n)}, {"button", "btn_level" + std::to_string((n - 1) % GamePictures + 1)}});
        return catalogue.dump();
    }
    const AssetSource& source;
    static constexpr int GamePictures = 12;  // btn_level1 ... btn_level12
    int real;                                // the levels of the game's own catalogue
    int levels;
    bool listed;
};

struct Screen {
    int width, height;
};

// A rectangle of level select in canvas pixels, laid out for the screen.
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

class LevelSelectLayout : public ::testing::TestWithParam<std::tuple<int, Screen>> {};

// One button per catalogue level, in catalogue order row by row: the buttons of a row share its y, the
// columns their x, all have one size; every picture lies wholly on the screen once the screen fitting
// has moved it, and no two overlap, so each one can be hit on its own.
TEST_P(LevelSelectLayout, ButtonsStayOnScreenAndApartInCatalogueOrder) {
    auto [asked, screen] = GetParam();
    LayeredAssets real;
    WithLevels assets(real, asked);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    RecordingAudio audio;
    std::vector<TraceLine> trace;
    auto world = MakeTestWorld(assets, registry, audio, trace, 1, screen.width, screen.height);
    world->LoadContent();
    world->LoadSceneNow("SellectScene");
    world->Step(SceneDriver::Frame, {});
    const int levels = static_cast<int>(world->Catalogue().levels.size());
    ASSERT_GE(levels, asked);
    float halfWidth = 0.5f * static_cast<float>(screen.width) / world->MainCamera().CanvasScale();
    float halfHeight = 540.0f;

    std::vector<Shown> shown;
    std::vector<Shown> buttons(static_cast<size_t>(levels));
    int seen = 0;
    for (SceneObject* o : world->Objects()) {
        const UiImage* image = o->Get<UiImage>();
        if (!image) continue;
        shown.push_back({o->Name(), image->Center(), image->ShownSize()});
        if (const LoadingSceneBtn* button = o->Get<LoadingSceneBtn>()) {
            int level = button->NameScene - SceneCatalogue::FirstLevel;
            ASSERT_TRUE(level >= 0 && level < levels) << o->Name();
            buttons[static_cast<size_t>(level)] = shown.back();
            ++seen;
        }
    }
    ASSERT_EQ(seen, levels);
    for (int i = 1; i < levels; ++i) {
        const Shown &before = buttons[static_cast<size_t>(i - 1)], &b = buttons[static_cast<size_t>(i)];
        EXPECT_EQ(b.size, buttons[0].size) << b.name;
        // Reading order: the next button stands right of the one before in its row, or starts a row below.
        bool sameRow = b.center.y == before.center.y && b.center.x > before.center.x;
        bool nextRow = b.center.y < before.center.y && b.center.x == buttons[0].center.x;
        EXPECT_TRUE(sameRow || nextRow) << b.name << " is not after " << before.name;
    }
    for (const Shown& r : shown) {
        EXPECT_GE(r.center.x - r.size.x / 2, -halfWidth) << r.name;
        EXPECT_LE(r.center.x + r.size.x / 2, halfWidth) << r.name;
        EXPECT_GE(r.center.y - r.size.y / 2, -halfHeight) << r.name;
        EXPECT_LE(r.center.y + r.size.y / 2, halfHeight) << r.name;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_GE(Gap(shown[i], shown[j]), 0.0f) << shown[i].name << " overlaps " << shown[j].name;
    // A toddler's finger needs a large target even on the smallest screen: 0.7 of the twelve's at least.
    EXPECT_GE(buttons[0].size.x, 0.7f * 240) << "buttons too small";
}

INSTANTIATE_TEST_SUITE_P(LevelsAndScreens, LevelSelectLayout,
                         ::testing::Combine(::testing::Values(12, 13, 16, 20),
                                            ::testing::Values(Screen{800, 480}, Screen{1920, 1080}, Screen{1280, 720},
                                                              Screen{1366, 768}, Screen{2340, 1080},
                                                              Screen{2400, 1080}, Screen{2960, 1440},
                                                              Screen{2560, 1600}, Screen{2048, 1536})),
                         [](const auto& info) {
                             const Screen& screen = std::get<1>(info.param);
                             return std::to_string(std::get<0>(info.param)) + "Levels" +
                                    std::to_string(screen.width) + "x" + std::to_string(screen.height);
                         });

// Twelve levels keep the grid they always had: four columns at x = -510, -170, 170, 510, three rows at
// y = 270, -10, -290, buttons of 240 px.
TEST(LevelGrid, TwelveLevelsKeepTheirFourByThreeGrid) {
    std::vector<LevelCell> cells = LevelGrid(12);
    ASSERT_EQ(cells.size(), 12u);
    const float xs[] = {-510, -170, 170, 510}, ys[] = {270, -10, -290};
    for (int n = 0; n < 12; ++n) {
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(n)].center.x, xs[n % 4]) << n;
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(n)].center.y, ys[n / 4]) << n;
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(n)].size, 240) << n;
    }
}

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

// The message of the content error that checking every scene and the catalogue raises; empty when none.
std::string CatalogueFault(AssetSource& assets) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    RecordingAudio audio;
    std::vector<TraceLine> trace;
    auto world = MakeTestWorld(assets, registry, audio, trace, 1, 1920, 1080);
    try {
        world->LoadContent();
        CheckScenesAndCatalogue(*world);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(SceneCatalogue, TheGamesOwnCatalogueAgreesWithItsScenes) {
    LayeredAssets real;
    EXPECT_EQ(CatalogueFault(real), "");
}

TEST(SceneCatalogue, AnEntryWithoutItsSceneIsRefusedNamingTheEntry) {
    LayeredAssets real;
    WithoutScenes assets(real, {"Level12"});
    std::string fault = CatalogueFault(assets);
    EXPECT_NE(fault.find("catalogue.json, field levels[11].scene: expected a scene the game has, but "
                         "scenes/Level12.json is missing"),
              std::string::npos)
        << fault;
}

TEST(SceneCatalogue, ALevelSceneWithoutAButtonIsRefusedNamingTheScene) {
    LayeredAssets real;
    int next = static_cast<int>(Json::parse(*real.Read("catalogue.json"))["levels"].size()) + 1;
    WithLevels assets(real, next, /*listed=*/false);
    std::string fault = CatalogueFault(assets);
    EXPECT_NE(fault.find("scenes/Extra" + std::to_string(next) +
                         ".json: a level scene (it holds WinBobbles) without a button"),
              std::string::npos)
        << fault;
    EXPECT_NE(fault.find("\"levels\" of catalogue.json"), std::string::npos) << fault;
}

// The real assets with one file as `edit` makes it from its text.
class EditedFile : public AssetSource {
public:
    EditedFile(const AssetSource& source, std::string path, std::function<std::string(const std::string&)> edit)
        : source(source), path(std::move(path)), edit(std::move(edit)) {}
    std::optional<std::string> Read(const std::string& p) const override {
        if (p != path) return source.Read(p);
        return edit(source.Read(p).value_or(""));
    }
    bool Exists(const std::string& p) const override { return source.Exists(p); }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override {
        return source.List(folder, extension);
    }
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override {
        return source.ListTree(folder, extension);
    }

private:
    const AssetSource& source;
    std::string path;
    std::function<std::string(const std::string&)> edit;
};

// A scene of the real assets as `edit` makes it from its objects.
EditedFile EditedScene(const AssetSource& source, const std::string& scene, std::function<Json(Json)> edit) {
    return EditedFile(source, "scenes/" + scene + ".json",
                      [edit](const std::string& text) { return edit(Json::parse(text)).dump(); });
}

// The scene with the components whose type starts with `prefix` taken out.
std::function<Json(Json)> Without(std::string prefix) {
    return [prefix](Json scene) {
        for (Json& object : scene["objects"])
            if (object.contains("components")) {
                Json kept = Json::array();
                for (Json& c : object["components"])
                    if (std::string(c["type"]).rfind(prefix, 0) != 0) kept.push_back(c);
                object["components"] = kept;
            }
        return scene;
    };
}

// Scenes that would leave a child where nothing can be won: a level scene that nothing plays (the template
// level without its controller), a catalogue level emptied, and a level select without the component that
// makes its buttons.
TEST(SceneCatalogue, AStartThatCouldNeverBeWonIsRefusedNamingTheScene) {
    struct Case {
        const char* scene;
        std::function<Json(Json)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"Level0Template", Without("DragLevel"),
         "scenes/Level0Template.json: a level scene (it holds WinBobbles) without a level controller"},
        {"Level0Template", [](Json) { return Json::parse(R"({"objects": []})"); },
         "scenes/Level0Template.json: a level of catalogue.json that is no level scene"},
        {"SellectScene", Without("LevelSelect"),
         "scenes/SellectScene.json: the level-select scene of catalogue.json without its LevelSelect"}};
    for (const Case& c : cases) {
        LayeredAssets real;
        EditedFile assets = EditedScene(real, c.scene, c.edit);
        std::string fault = CatalogueFault(assets);
        EXPECT_NE(fault.find(c.expected), std::string::npos) << c.scene << ": " << fault;
    }
}

TEST(SceneCatalogue, LevelSelectRefusesToShowAnEntryWithoutItsScene) {
    ShellWorld shell("English", {"Level12"});
    try {
        shell.world->LoadSceneNow("SellectScene");
        FAIL() << "level select loaded";
    } catch (const ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("scenes/SellectScene.json"), std::string::npos) << message;
        EXPECT_NE(message.find("levels[11].scene"), std::string::npos) << message;
    }
}

struct BadCatalogue {
    const char* name;
    const char* text;
    const char* expected;  // part of the message
};

class RefusedCatalogue : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(RefusedCatalogue, IsRefusedNamingTheFileAndTheField) {
    LayeredAssets real;
    EditedFile assets(real, "catalogue.json", [](const std::string&) { return std::string(GetParam().text); });
    std::string fault = CatalogueFault(assets);
    EXPECT_NE(fault.find("catalogue.json"), std::string::npos) << fault;
    EXPECT_NE(fault.find(GetParam().expected), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, RefusedCatalogue,
    ::testing::Values(
        BadCatalogue{"NoLevels", R"({"boot": "MainMenu", "levelSelect": "SellectScene"})", "field levels: expected"},
        BadCatalogue{"ALevelWithoutItsPicture",
                     R"({"boot": "MainMenu", "levelSelect": "SellectScene", "levels": [{"scene": "Level1Shadow"}]})",
                     "field levels[0].button: expected the sprite of the level's button"},
        BadCatalogue{"APictureTheGameLacks",
                     R"({"boot": "MainMenu", "levelSelect": "SellectScene",
                         "levels": [{"scene": "Level1Shadow", "button": "btn_nothing"}]})",
                     "field levels[0].button: expected a sprite the game has, but sprites/btn_nothing.svg"},
        BadCatalogue{"ASceneListedTwice",
                     R"({"boot": "MainMenu", "levelSelect": "SellectScene",
                         "levels": [{"scene": "Level1Shadow", "button": "btn_level1"},
                                    {"scene": "Level1Shadow", "button": "btn_level2"}]})",
                     "\"Level1Shadow\" is listed twice"},
        BadCatalogue{"ABootSceneTheGameLacks",
                     R"({"boot": "Splash", "levelSelect": "SellectScene", "levels": []})",
                     "field boot: expected a scene the game has, but scenes/Splash.json is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lh::test
