// A second level made of data only (tests/fixtures/datalevel: a scene and two templates, no C++): figures
// go onto the places of their own name, one at a time from a single slot; a press does not stop an item
// and a failed drop sends it back to where it was picked. The kit must play by those authored facts, and
// the autoplay player must win the level like any other.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Autoplay.h"
#include "LevelDriver.h"
#include "RunGame.h"
#include "framework/MoveItem.h"
#include "framework/WinBobbles.h"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

const LevelShape Shape = DataShape("DataFigures", "Figures");

DriverOptions Fixture() {
    DriverOptions options;
    options.fixture = "datalevel";
    return options;
}

TEST(DataLevel, TheFingerRestsWhereTheSceneParksIt) {
    LevelDriver l(Shape, Fixture());
    l.d.Step();
    EXPECT_EQ(l.FingerAt(), (Vec3{0, 12, 0}));
    FingerRun run = l.RunFinger();
    ASSERT_TRUE(run.shown);
    EXPECT_LT((run.last - l.TargetOf(*l.Slot(0))->Position()).Length(), 0.11f);
}

TEST(DataLevel, AFigureMatchesOnlyThePlaceOfItsNameThoughEveryPlaceSharesItsTag) {
    LevelDriver l(Shape, Fixture());
    l.d.Step();
    SceneObject* item = l.Slot(0);
    ASSERT_NE(item, nullptr);
    SceneObject* other = l.TargetNotOf(*item);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->Tag(), item->Tag());
    l.DragSlot(0, other->Position());
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(l.Clicks(), 0);
    EXPECT_EQ(WinBobbles::Victory, 2);
    l.PutAway(0);
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_EQ(l.Clicks(), 1);
    EXPECT_EQ(WinBobbles::Victory, 1);
    ASSERT_NE(l.Slot(0), item) << "the slot is refilled from the queue";
    l.PutAway(0);
    l.d.Step();
    EXPECT_EQ(l.d.Events("show").size(), 1u);
}

TEST(DataLevel, APressDuringTheSlideInLeavesItSlidingAndAMissGoesBackToWhereItWasPicked) {
    LevelDriver l(Shape, Fixture());
    l.d.Step(5);
    SceneObject* item = l.Slot(0);
    ASSERT_NE(item, nullptr);
    Vec3 picked = item->Position();
    ASSERT_FALSE(PositionsEqual(picked, item->Get<MoveItem>()->StartPosition)) << "still sliding in";
    l.d.Press(picked);
    l.d.Step();
    EXPECT_EQ(item->Get<MoveItem>()->State, 1);
    l.d.Release();
    l.d.Step();
    // Put back where it was picked, and the slide goes on from there.
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_TRUE(l.WaitUntilHome(*item));
}

// The level with the game's own assets and its entry in the catalogue, in a folder of its own.
fs::path GameWithTheDataLevel() {
    fs::path root = fs::temp_directory_path() / ("lh-datalevel-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(LH_BUILD_ASSETS, root, fs::copy_options::recursive);
    fs::copy(fs::path(LH_FIXTURES) / "datalevel", root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(root / "catalogue.json");
    Json catalogue = Json::parse(in);
    catalogue["levels"].push_back({{"scene", "DataFigures"}, {"button", "btn_level12"}});
    std::ofstream(root / "catalogue.json") << catalogue.dump(2);
    return root;
}

LH_TEST_SEEDS(DataLevelAutoplay, WinsAndReturnsToLevelSelect, AutoplaySeeds()) {
    fs::path assets = GameWithTheDataLevel();
    GameRun run = RunGame("--autoplay --assets '" + assets.string() + "' --scene DataFigures --seconds 90 --seed " +
                          std::to_string(GetParam()));
    fs::remove_all(assets);
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_TRUE(run.Has("won", "DataFigures")) << run.text;
    EXPECT_EQ(ClicksBeforeShow(run, "DataFigures"), 2) << run.text;
    EXPECT_TRUE(run.Has("scene", "SellectScene")) << run.text;
}

}  // namespace
}  // namespace lh::test
