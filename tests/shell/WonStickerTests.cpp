// Stickers on won levels: a level whose victory show has started gets a star on its level-select button
// for the rest of the run, popping in on the first visit after the win and plain after that; levels put
// back from earlier runs show theirs at once; the listener hears each level once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "framework/WinBobbles.h"
#include "framework/WonLevels.h"
#include "shell/LoadingSceneBtn.h"
#include "shell/WonSticker.h"

namespace lh::test {
namespace {

// The stickers level select draws this frame.
std::vector<DrawItem> Stickers(SceneDriver& driver) {
    DrawList list;
    driver.world().BuildDrawList(list);
    SpriteId sticker = driver.world().Sprites().Find("sticker_star");
    std::vector<DrawItem> out;
    for (const DrawItem& item : list.items)
        if (item.sprite == sticker) out.push_back(item);
    return out;
}

SceneObject* ButtonOf(SceneDriver& driver, const std::string& scene) {
    for (SceneObject* o : driver.world().Objects())
        if (auto* b = o->Get<LoadingSceneBtn>(); b && driver.world().Catalogue().SceneAt(b->NameScene) == scene) return o;
    return nullptr;
}

void Visit(SceneDriver& driver, const std::string& scene) {
    driver.world().LoadSceneNow(scene);
    driver.Step();
}

TEST(WonSticker, AWonLevelCarriesAStickerThatPopsInOnce) {
    SceneDriver driver("SellectScene");
    int heard = 0;
    WonLevels::SetListener([&](const std::set<std::string>& won) {
        ++heard;
        EXPECT_EQ(won.count("Level2Boat"), 1u);
    });
    driver.Step();
    EXPECT_TRUE(Stickers(driver).empty()) << "nothing is won yet";

    // The level is solved: its show starts, which is what counts as won.
    Visit(driver, "Level2Boat");
    WinBobbles::Victory = 0;
    driver.Step(2);
    ASSERT_EQ(driver.Events("show").size(), 1u);
    EXPECT_TRUE(WonLevels::Has("Level2Boat"));
    EXPECT_FALSE(WonLevels::Has("Level1Shadow"));
    EXPECT_EQ(heard, 1);

    Visit(driver, "SellectScene");
    SceneObject* button = ButtonOf(driver, "Level2Boat");
    ASSERT_NE(button, nullptr);
    const WonSticker* sticker = button->Get<WonSticker>();
    ASSERT_NE(sticker, nullptr) << "the level's button carries the sticker";
    EXPECT_TRUE(Stickers(driver).empty()) << "the new sticker waits a moment before it pops in";
    driver.RunSeconds(0.6);
    auto popping = Stickers(driver);
    ASSERT_EQ(popping.size(), 1u);
    EXPECT_GT(popping[0].size.x, sticker->size.x) << "it grows past its size";
    driver.RunSeconds(0.5);
    auto settled = Stickers(driver);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_FLOAT_EQ(settled[0].size.x, sticker->size.x);
    // At the button's corner, wherever the button is laid out.
    Vec3 at = button->Position();
    EXPECT_FLOAT_EQ(settled[0].center.x, at.x + sticker->offset.x);
    EXPECT_FLOAT_EQ(settled[0].center.y, at.y + sticker->offset.y);
    button->SetLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(Stickers(driver)[0].center.x, sticker->offset.x);
    const float size = sticker->size.x;  // the scene, and this sticker with it, is loaded anew below

    // Later visits show it at once, without a pop; winning it again tells the listener nothing new.
    Visit(driver, "SellectScene");
    auto again = Stickers(driver);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FLOAT_EQ(again[0].size.x, size);
    WonLevels::Mark("Level2Boat");
    EXPECT_EQ(heard, 1);
}

TEST(WonSticker, LevelsWonInEarlierRunsShowTheirStickersAtOnce) {
    WonLevels::Restore({"Level5Chest", "Level12"});
    SceneDriver driver("SellectScene");
    driver.Step();
    auto stickers = Stickers(driver);
    ASSERT_EQ(stickers.size(), 2u);
    for (const char* scene : {"Level5Chest", "Level12"}) {
        SceneObject* button = ButtonOf(driver, scene);
        ASSERT_NE(button, nullptr) << scene;
        const WonSticker* sticker = button->Get<WonSticker>();
        ASSERT_NE(sticker, nullptr) << scene;
        bool found = false;
        for (const DrawItem& item : stickers)
            found |= item.center.x == button->Position().x + sticker->offset.x && item.size.x == sticker->size.x;
        EXPECT_TRUE(found) << scene << ": its sticker, at its size";
    }
}

TEST(WonSticker, AStickerWithoutALevelButtonIsRefusedAtLoad) {
    SceneDriver driver("", ShellFixtures());
    try {
        driver.world().LoadSceneNow("StickerWithoutButton");
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("StickerWithoutButton.json"), std::string::npos) << message;
        EXPECT_NE(message.find("WonSticker"), std::string::npos) << message;
        EXPECT_NE(message.find("a LoadingSceneBtn on the same object"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace lh::test
