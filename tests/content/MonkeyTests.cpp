// The monkey's random input: the same seed replays the same game, and a broken rule is reported with the
// seed, the frame and the command that replays it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RunGame.h"

namespace lh::test {
namespace {

namespace fs = std::filesystem;

TEST(Monkey, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    const std::string args = " --scene Level9 --seconds 240 2>/dev/null";
    GameRun first = RunGame("--monkey 5" + args), again = RunGame("--monkey 5" + args), other = RunGame("--monkey 6" + args);
    EXPECT_EQ(first.exitCode, 0) << first.text;
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(first.text, other.text);
    // It plays: the child's taps and drags and the player's turns show in the trace, and things happen.
    EXPECT_NE(first.text.find("monkey drag"), std::string::npos);
    EXPECT_NE(first.text.find("monkey autoplay"), std::string::npos);
    EXPECT_NE(first.text.find("sound click"), std::string::npos) << "no correct move in four minutes";
}

TEST(Monkey, ABrokenRuleNamesSeedAndFrameAndTheCommandThatReplaysIt) {
    // A scene that holds more objects than any healthy scene: the count check fails in the first frame.
    fs::path assets = fs::temp_directory_path() / ("littlehands-monkey-" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::copy(LH_BUILD_ASSETS, assets, fs::copy_options::recursive);
    {
        std::ofstream crowd(assets / "scenes" / "Crowd.json");
        crowd << "{\"objects\": [";
        for (int i = 0; i <= 5000; ++i) crowd << (i ? ", " : "") << "{\"id\": \"o" << i << "\"}";
        crowd << "]}";
    }
    const std::string command = "--monkey 11 --assets " + assets.string() + " --scene Crowd --seconds 2";
    GameRun run = RunGame(command + " 2>&1");
    fs::remove_all(assets);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.text.find("monkey seed 11, frame 1 "), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("5001 objects in the scene"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("replay: " + std::string(LH_BINARY) + " --headless --trace " + command), std::string::npos)
        << run.text;
}

// A copy of the game's assets with one more scene, removed again when the test ends.
class AssetsWith {
public:
    AssetsWith(const std::string& scene, const std::string& text)
        : root(fs::temp_directory_path() / ("littlehands-monkey-" + std::to_string(getpid()) + "-" + scene)) {
        fs::remove_all(root);
        fs::copy(LH_BUILD_ASSETS, root, fs::copy_options::recursive);
        std::ofstream(root / "scenes" / (scene + ".json")) << text;
    }
    ~AssetsWith() { fs::remove_all(root); }
    fs::path root;
};

TEST(Monkey, PressesOnlyOnTheScreenWhereAChildCanTouch) {
    // The scene's one button lies off the screen: a press on it would load the boot scene.
    AssetsWith assets("OffScreen", R"({"objects": [{"id": "far", "name": "Far", "position": [4000, 0, 0],
        "components": [{"type": "Image", "sprite": "btn_level1", "size": [240, 240]},
                       {"type": "Button", "target": "#far", "component": "LoadingSceneBtn", "method": "LoadingScene"},
                       {"type": "LoadingSceneBtn", "NameScene": "MainMenu"}]}]})");
    for (int seed : {1, 2, 3}) {
        GameRun run = RunGame("--monkey " + std::to_string(seed) + " --assets " + assets.root.string() +
                              " --scene OffScreen --seconds 120 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.text;
        EXPECT_NE(run.text.find("monkey tap"), std::string::npos) << run.text;
        EXPECT_EQ(run.text.find("scene MainMenu"), std::string::npos) << "seed " << seed << " pressed off the screen";
    }
}

// In Level8Puzzle the next animal's first hint comes 11.3-11.5 s after the last piece of the one before:
// a quiet spell begun at that piece sees the finger move only later than in other levels.
TEST(Monkey, AQuietSpellInLevel8OutlastsTheHandoverToTheNextAnimal) {
    GameRun run = RunGame("--monkey 5012 --scene Level8Puzzle --seconds 1500 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.text.substr(run.text.size() > 2000 ? run.text.size() - 2000 : 0);
}

}  // namespace
}  // namespace lh::test
