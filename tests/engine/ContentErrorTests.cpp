// Bad content never starts: each class of mistake in a scene file stops the load with one message that
// names the file, the object, the field and what was expected, and nothing of the bad scene runs.

#include <gtest/gtest.h>

#include "EngineRig.h"

namespace lh::test {
namespace {

// A level-like component with content limits: the rule picks two of the items, and reads their probes.
class Basket : public Component {
public:
    List<ObjectRef> Items;
};

void RegisterBasket(ComponentRegistry& r) {
    r.Add<Basket>("Basket").Field("Items", &Basket::Items).Check([](const Basket& b, ContentCheck& check) {
        if (b.Items.Count() < 2) check.Fail("Items", "at least 2 items, the rule picks two of them");
        check.RequireComponentInAll<Probe>(b.Items, "Items", "Probe");
    });
}

struct ErrorCase {
    const char* scene;
    std::vector<std::string> fragments;  // each must be in the message
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
    return os << c.scene;
}

class BadScene : public testing::TestWithParam<ErrorCase> {};

TEST_P(BadScene, StopsWithOneMessageNamingFileObjectFieldAndExpectationAndRunsNothing) {
    const ErrorCase& c = GetParam();
    EngineRig rig{"errors", {.extraComponents = RegisterBasket}};
    World& w = rig.world();
    w.LoadSceneNow("Good");
    rig.Step(2);
    rig.ClearTrace();

    std::string message;
    try {
        w.LoadSceneNow(c.scene);
        ADD_FAILURE() << "the scene loaded";
    } catch (const ContentError& e) {
        message = e.what();
    }
    EXPECT_NE(message.find(std::string(c.scene) + ".json"), std::string::npos) << message;
    for (auto& f : c.fragments) EXPECT_NE(message.find(f), std::string::npos) << "no " << f << " in: " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;

    // Nothing of the bad scene ran, and the good one still stands and goes on.
    EXPECT_TRUE(rig.Calls().empty()) << rig.Calls().front();
    EXPECT_EQ(w.SceneName(), "Good");
    ASSERT_EQ(w.Objects().size(), 1u);
    EXPECT_EQ(w.Objects()[0]->Name(), "Keeper");
    rig.Step();
    EXPECT_EQ(rig.Calls(), std::vector<std::string>{"Keeper frame"});
    DrawList list;
    w.BuildDrawList(list);
    EXPECT_EQ(list.items.size(), 1u);

    // Checking the file alone reports the same and leaves the scene alone as well.
    try {
        w.ValidateScene(c.scene);
        ADD_FAILURE() << "the scene passed the check";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(w.Objects().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadScene,
    testing::Values(
        ErrorCase{"MalformedJson", {"malformed JSON", "line 4"}},
        ErrorCase{"UnknownType", {"object \"Basket\" (#basket)", "field type", "a known component type", "Bsaket"}},
        ErrorCase{"UnknownField", {"object \"Sun\" (#sun)", "field Sprite.colour", "sprite, visible, color, order"}},
        ErrorCase{"WrongValueType", {"object \"Sun\" (#sun)", "field Sprite.order", "an integer", "\"high\""}},
        ErrorCase{"WrongTypeInList", {"object \"Shelf\" (#shelf)", "field Holder.Parts[1]", "\"#id\""}},
        ErrorCase{"MissingId", {"object \"Nameless\"", "field id", "a unique string id"}},
        ErrorCase{"MissingObject", {"object \"Shelf\" (#shelf)", "field Holder.Part", "no object has id \"ghost\""}},
        ErrorCase{"MissingTemplate", {"object \"Shelf\" (#shelf)", "field Holder.Elsewhere", "templates/Ghost.json"}},
        ErrorCase{"MissingSprite", {"object \"Sun\" (#sun)", "field Sprite.sprite", "sprites/ghost.svg"}},
        ErrorCase{"DuplicateId", {"object \"Twin\" (#probe)", "field id", "used twice"}},
        ErrorCase{"ShortList", {"object \"Basket\" (#basket)", "field Basket.Items", "at least 2 items"}},
        ErrorCase{"ItemWithoutProbe", {"object \"Basket\" (#basket)", "field Basket.Items[1]", "carries Probe"}},
        ErrorCase{"UnknownAnimationState", {"object \"Flag\" (#flag)", "field Animator.state", "one of its states"}},
        ErrorCase{"NoSuchScene", {"no scene named \"NoSuchScene\""}}));

TEST(Content, ABadSceneAskedForDuringAFrameStopsThatFrameAndLeavesThePreviousScene) {
    EngineRig rig{"errors", {.extraComponents = RegisterBasket}};
    World& w = rig.world();
    w.LoadSceneNow("Good");
    rig.Step();
    rig.ClearTrace();
    w.LoadScene("UnknownType");
    EXPECT_THROW(rig.Step(), ContentError);
    EXPECT_EQ(w.SceneName(), "Good");
    rig.Step();
    EXPECT_EQ(rig.Calls(), (std::vector<std::string>{"Keeper frame", "Keeper frame"}));
}

}  // namespace
}  // namespace lh::test
