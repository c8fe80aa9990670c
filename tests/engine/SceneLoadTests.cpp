// The scene file format as the loader reads it, and loading another scene between frames with what is
// marked to survive.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineRig.h"

namespace lh::test {
namespace {

TEST(SceneFormat, EveryPartOfAnObjectAndItsComponentsIsRead) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    w.LoadSceneNow("Format");
    std::vector<std::string> names;
    for (SceneObject* o : w.Objects()) names.push_back(o->Name());
    // An object without a name takes its id.
    EXPECT_EQ(names, (std::vector<std::string>{"Table", "Cup", "Saucer", "lamp"}));

    SceneObject* table = Named(w, "Table");
    SceneObject* cup = Named(w, "Cup");
    SceneObject* lamp = Named(w, "lamp");
    EXPECT_EQ(table->Tag(), "Furniture");
    EXPECT_EQ(cup->Tag(), "Untagged");
    EXPECT_EQ(table->Layer(), 3);
    EXPECT_EQ(w.LayerByName("Toys"), 3);
    EXPECT_EQ(w.LayerByName("Star"), 7);
    EXPECT_FALSE(lamp->ActiveSelf());
    ExpectNear(table->Position(), {1, 2, 3});
    EXPECT_NEAR(table->Rotation().ScreenAngle(), 90, 1e-3);
    ExpectNear(table->LocalScale(), {2, 2, 2});
    EXPECT_EQ(cup->Parent(), table);
    ExpectNear(cup->LocalPosition(), {0.5f, 0, 0});
    EXPECT_NEAR(cup->LocalRotation().ScreenAngle(), 45, 1e-3);
    // A scale of two numbers leaves depth alone, so a child placed in front of its parent stays in front.
    ExpectNear(cup->LocalScale(), {1, 3, 1});
    ExpectNear(Named(w, "Saucer")->Position(), {1, 3, 1});

    auto* sprite = table->Get<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, w.Sprites().Find("wide"));
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->color, (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(sprite->sortingOrder, 4);
    auto* box = table->Get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec2{2, 1}));
    EXPECT_EQ(box->offset, (Vec2{0.5f, 0}));
    EXPECT_FALSE(box->enabled);
    ASSERT_NE(cup->Get<CircleCollider>(), nullptr);
    EXPECT_FLOAT_EQ(cup->Get<CircleCollider>()->radius, 0.25f);
    EXPECT_EQ(cup->Get<Probe>()->count, 7);

    auto* holder = table->Get<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Part.Get(), cup);
    EXPECT_EQ(holder->PartProbe.Get(), cup->Get<Probe>());
    EXPECT_EQ(holder->Elsewhere.Get(), w.Template("Seed"));
    ASSERT_EQ(holder->Parts.Count(), 3);
    EXPECT_EQ(holder->Parts[0].Get(), cup);
    EXPECT_TRUE(holder->Parts[1].Unset());
    EXPECT_EQ(holder->Parts[2].Get(), lamp);
    EXPECT_EQ(holder->Numbers.Items(), (std::vector<int>{4, 5}));
}

// Marks itself to survive scene loads, walks in a routine and asks for the garden in frame 3.
class Traveller : public Probe {
public:
    static inline int trips = 0;  // a plain static, like the game's own

    void OnStart() override {
        Probe::OnStart();
        ++trips;
        GetWorld().MarkSurvivesLoads(Object());
        StartRoutine(Walk(&GetWorld()));
    }
    void OnFrame() override {
        Probe::OnFrame();
        if (GetWorld().FrameNumber() == 3) GetWorld().LoadScene("Garden");
    }
    Routine Walk(World* w) {
        for (;;) {
            co_await NextFrame();
            Mark(w, "walk");
        }
    }
};

TEST(SceneLoading, HappensBetweenFramesAndKeepsSurvivorsWithTheirStateRoutinesAndStatics) {
    EngineRig rig{"engine", {.extraComponents = [](ComponentRegistry& r) { r.Add<Traveller>("Traveller"); }}};
    World& w = rig.world();
    w.LoadSceneNow("Hall");
    ObjectRef traveller = Named(w, "Traveller"), bag = Named(w, "Bag"), doorman = Named(w, "Doorman");
    rig.Step(6);

    EXPECT_EQ(w.SceneName(), "Garden");
    EXPECT_FALSE(doorman);
    ASSERT_TRUE(traveller && bag);
    EXPECT_TRUE(traveller->ActiveInScene());
    EXPECT_EQ(traveller->Get<Traveller>()->count, 6);
    EXPECT_EQ(bag->Get<Probe>()->count, 6);
    EXPECT_EQ(Traveller::trips, 1);
    EXPECT_EQ(rig.CallsButFrames(),
              (std::vector<std::string>{"Traveller create", "Traveller activate", "Bag create", "Bag activate",
                                        "Doorman create", "Doorman activate", "Traveller start", "Bag start",
                                        "Doorman start", "Doorman deactivate", "Doorman gone", "Gardener create",
                                        "Gardener activate", "Gardener start"}));
    // The frame that asked for the load ran to its end.
    auto calls = rig.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Doorman frame"), 3);
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"walk 2", "walk 3", "walk 4", "walk 5", "walk 6"}));
    std::vector<double> sceneTimes;
    for (auto& l : rig.trace)
        if (l.event == "scene") sceneTimes.push_back(l.time);
    ASSERT_EQ(sceneTimes.size(), 2u);
    EXPECT_NEAR(sceneTimes[1], 3.0 / 60.0, 1e-9);
}


// A scene and an include are read once: loading again builds from what was read and checked, even when
// the files changed or went meanwhile, until the content is read again (an author's edit under --watch).
TEST(SceneFiles, AreReadOnceUntilTheContentIsReadAgain) {
    auto files = std::make_unique<MemoryAssets>(MemoryAssets{
        {"includes/Common.json", R"({"objects": [{"id": "finger", "name": "Finger"}]})"},
        {"scenes/Room.json", R"({"objects": [{"id": "a", "name": "Chair"}, {"include": "Common"}]})"}});
    MemoryAssets& disk = *files;
    EngineRig rig{std::move(files), {}};
    World& w = rig.world();
    auto names = [&] {
        std::vector<std::string> out;
        for (SceneObject* o : w.Objects()) out.push_back(o->Name());
        return out;
    };
    w.LoadSceneNow("Room");
    EXPECT_EQ(names(), (std::vector<std::string>{"Chair", "Finger"}));

    disk.files["scenes/Room.json"] = R"({"objects": [{"id": "b", "name": "Table"}, {"include": "Common"}]})";
    disk.files.erase("includes/Common.json");
    w.LoadSceneNow("Room");
    EXPECT_EQ(names(), (std::vector<std::string>{"Chair", "Finger"})) << "what was read and checked";

    w.ReloadContent();
    EXPECT_THROW(w.LoadSceneNow("Room"), ContentError) << "the include is gone";
    disk.files["includes/Common.json"] = R"({"objects": [{"id": "finger", "name": "Thumb"}]})";
    w.LoadContent();
    w.LoadSceneNow("Room");
    EXPECT_EQ(names(), (std::vector<std::string>{"Table", "Thumb"}));
}

}  // namespace
}  // namespace lh::test
