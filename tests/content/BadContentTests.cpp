// Damaged or unusual content never starts a game that crashes, hangs or cannot be won: each file below
// stops the load with one message that names the right file, and nothing of it runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "MemoryAssets.h"
#include "RunGame.h"
#include "SceneDriver.h"

namespace lh::test {
namespace {

struct BadCase {
    const char* scene;
    std::vector<std::string> mentions;  // each must be in the message, beside the scene's file
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.scene; }

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, StopsTheLoadWithOneLineNamingTheFile) {
    const BadCase& c = GetParam();
    ExpectContentError(c.scene, {.fixture = "content"}, c.mentions);
    try {
        SceneDriver d(c.scene, {.fixture = "content"});
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadFile,
    testing::Values(
        // Reading: a number past double range, one past float range, one past 32 bits, a key twice.
        BadCase{"NumberPastDouble", {"number out of range"}},
        BadCase{"OrderPastFloat", {"field Sprite.order", "an integer from -2147483648 to 2147483647"}},
        BadCase{"LayerPast32Bits", {"object \"Box\"", "field layer", "4294967309"}},
        BadCase{"KeyTwice", {"the key \"name\" is written twice"}},
        // Pictures and sizes that would take seconds and gigabytes to draw, or cannot be sizes at all.
        BadCase{"ImageTooBig", {"field Image.size", "between -1000000 and 1000000"}},
        BadCase{"ImageWider", {"field Image.size", "7680 canvas pixels"}},
        BadCase{"Svg_huge", {"sprites/huge.svg", "up to 8192 px"}},
        BadCase{"Svg_infinite", {"sprites/infinite.svg", "up to 8192 px"}},
        BadCase{"Svg_nan", {"sprites/nan.svg", "up to 8192 px"}},
        BadCase{"Svg_past_float", {"sprites/past_float.svg", "up to 8192 px"}},
        BadCase{"ParticlesTooMany", {"field Particles.count", "10000"}},
        // Colliders no finger can hit, or that cover everything.
        BadCase{"ColliderZero", {"field BoxCollider.size", "from 0.001 to 100 units"}},
        BadCase{"ColliderDenormal", {"field BoxCollider.size", "from 0.001 to 100 units"}},
        BadCase{"ColliderHuge", {"field BoxCollider.size", "from 0.001 to 100 units"}},
        BadCase{"CircleZero", {"field CircleCollider.radius", "from 0.001 to 100 units"}},
        // Sounds that would play as silence.
        BadCase{"WavCut", {"sounds/cut.wav cannot be played", "runs past the end"}},
        BadCase{"WavNotPcm", {"sounds/notpcm.wav cannot be played", "not PCM"}},
        // The pieces of a level: one of each, and the ones it needs.
        BadCase{"Level2Twice", {"field Level2Global", "one Level2Global in the scene", "has one already"}},
        BadCase{"Level9NoMouse", {"field Level9Global", "a pointer controller in the same scene"}},
        BadCase{"Level9TwoMice", {"object \"SecondMouse\"", "field Level9Mouse", "one pointer controller in the scene"}},
        BadCase{"Level9NoShow", {"field Level9Global", "a WinBobbles in the same scene"}},
        BadCase{"Level9SecondFinger", {"Level9Global.Finger", "only object named \"Finger\""}},
        BadCase{"Level9FingerRenamed", {"Level9Global.Finger", "an object named \"Finger\""}},
        // What a level needs to go on: its machinery active, its places and finger there to be seen, the
        // boot's StartGame only in the boot scene, and a catalogue level never empty.
        BadCase{"Level9ControllerInactive", {"object \"Level9\"", "field active", "authored active", "Level9Global"}},
        BadCase{"Level9MouseInactive", {"object \"Mouse\"", "field active", "its pointer controller"}},
        BadCase{"Level9ShowInactive", {"override of include", "field active", "its WinBobbles"}},
        BadCase{"Level9PlaceInactive", {"Level9Global.AllEmpty[1]", "authored active"}},
        BadCase{"Level9FingerInactive", {"Level9Global.Finger", "authored active"}},
        BadCase{"Level9StartGame", {"object \"Bowl\"", "field StartGame", "only in the scene MainMenu"}},
        BadCase{"Level10", {"a Level10Global somewhere in the scene Level10"}},
        BadCase{"Level12FigureInactive", {"Level12.AllItem[2]", "authored active"}},
        // A tap or a spawn handled twice on one object would count one move twice.
        BadCase{"Level5OysterTwice", {"field Level5SpawnOyster", "one Level5SpawnOyster on an object, not 2"}},
        BadCase{"Level6SpawnTwice", {"field Level6Spawn", "one Level6Spawn on an object, not 2"}},
        BadCase{"Level8AnimalTwice", {"field Level8", "one Level8 on an object, not 2"}},
        // Files the game must not read on: text with NUL bytes, a picture too complex to draw in time.
        BadCase{"NulAfterText", {"a NUL byte at byte", "not a text file"}},
        BadCase{"Svg_complex", {"sprites/complex.svg", "too complex to draw", "more than the 10000"}},
        // Only the music object survives scene loads.
        BadCase{"MusicOnBoot", {"object \"Boot\"", "field Music", "the music object"}}));

// A fault inside a template or an included file names that file (and the object), beside the scene and
// field that use it.
struct TemplateCase {
    const char* folder;
    const char* scene;                  // the scene whose load finds it; empty when the template itself fails
    std::vector<std::string> mentions;  // each must be in the message
    const char* file = "templates/level09/Pear.json";
};

std::ostream& operator<<(std::ostream& os, const TemplateCase& c) { return os << c.folder; }

class BadTemplate : public testing::TestWithParam<TemplateCase> {};

TEST_P(BadTemplate, NamesTheFileTheFaultLiesIn) {
    const TemplateCase& c = GetParam();
    try {
        SceneDriver d(c.scene, {.fixture = std::string("content/") + c.folder});
        ADD_FAILURE() << "it loaded";
    } catch (const ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(c.file), std::string::npos) << m;
        for (auto& text : c.mentions) EXPECT_NE(m.find(text), std::string::npos) << "no " << text << " in: " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadTemplate,
    testing::Values(
        TemplateCase{"pear_without_moveitem", "Level9",
                     {"scenes/Level9.json", "AllItem[2]", "carries MoveItem", "object \"Pear\""}},
        TemplateCase{"pear_inactive", "", {"object \"Pear\"", "field active", "a template authored active"}},
        // The show's bubble: a copy of an inactive one never shows, and one carrying a show of its own
        // would start a show for each bubble.
        TemplateCase{"bubble_inactive", "", {"object \"Bubble\"", "a template authored active"}, "templates/Bubble.json"},
        TemplateCase{"bubble_with_show", "", {"field WinBobbles", "no WinBobbles in a template"}, "templates/Bubble.json"},
        // Two layer names swapped in the project file: the message names that file beside the scene.
        TemplateCase{"layers_swapped", "Level9", {"project.json names \"Items\"", "mend the names in project.json"},
                     "scenes/Level9.json"},
        // An include emptied: the ids the scene names from it are missing, and the message names the include.
        TemplateCase{"common_emptied", "Level0Template", {"no object has id \"", "nor in what it includes"},
                     "includes/LevelCommon.json"},
        TemplateCase{"fishchest_tapped_twice", "", {"field Level11Mouse", "one Level11Mouse on an object, not 2"},
                     "templates/level11/FishChest.json"},
        TemplateCase{"pear_two_moveitems", "", {"object \"Pear\"", "one MoveItem on an object, not 2"}},
        TemplateCase{"pear_copies_itself", "", {"Direction.BGBlack", "a template cannot copy itself"}},
        TemplateCase{"common_finger_renamed", "Level1Shadow",
                     {"scenes/Level1Shadow.json", "Level1Global.Finger", "object \"Hand\" (#finger)"},
                     "includes/LevelCommon.json"},
        TemplateCase{"common_without_show", "Level1Shadow",
                     {"scenes/Level1Shadow.json", "a WinBobbles in the same scene or what it includes"},
                     "includes/LevelCommon.json"}));

TEST(BootScene, WithoutStartGameItIsRefused) {
    ExpectContentError("MainMenu", {.fixture = "content/no_start"}, {"a StartGame somewhere in the scene MainMenu"});
}

// Content built in memory: nesting far deeper than any person writes, in objects and inside a field.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string s;
    s.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(DeepNesting, StopsWithAMessageInsteadOfRunningOutOfStack) {
    const std::string children = "{\"objects\": [" +
                                 Nested(30000, "{\"id\": \"a\", \"children\": [", "]}", "{\"id\": \"leaf\"}") + "]}";
    const std::string field = "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"Sprite\", \"color\": " +
                              Nested(100000, "[", "]", "") + "}]}]}";
    for (const std::string* text : {&children, &field}) {
        MemoryAssets assets{{"scenes/Deep.json", *text}};
        ComponentRegistry registry;
        RegisterGameComponents(registry);
        World world({.assets = &assets, .registry = &registry});
        world.LoadContent();
        try {
            world.LoadSceneNow("Deep");
            ADD_FAILURE() << "a scene nested that deep loaded";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), "scenes/Deep.json: nested deeper than 64 levels");
        }
    }
}

TEST(MissingFiles, AreNamed) {
    namespace fs = std::filesystem;
    fs::path empty = fs::path(testing::TempDir()) / "no_project";
    fs::create_directories(empty / "scenes");
    GameRun run = RunGame("--seconds 1 --assets " + empty.string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.text.find((empty / "project.json").string() + " is missing"), std::string::npos) << run.text;
}

}  // namespace
}  // namespace lh::test
