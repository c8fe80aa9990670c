// What the frame draws: sprite state, the order of the draw list, and particle bursts.

#include <gtest/gtest.h>

#include <functional>

#include "EngineRig.h"
#include "ParticleEffect.h"
#include "UiImage.h"

namespace lh::test {
namespace {

// Drawing is checked without a screen: a test sets up a small scene in an EngineRig, has the world
// build its draw list and compares the items with values worked out by hand. The order tests give
// each sprite its own x, so a row of x values shows both what was drawn and in which order. The
// particle test also steps the world to follow a burst to its end. The two pictures differ in size
// and shape, which the size test relies on.
MemoryAssets Pictures() {
    return MemoryAssets{{"sprites/dot.svg", Svg(100, 100)}, {"sprites/wide.svg", Svg(200, 50)}};
}

std::vector<float> DrawnXs(World& w) {
    DrawList list;
    w.BuildDrawList(list);
    std::vector<float> xs;
    for (auto& item : list.items) xs.push_back(item.center.x);
    return xs;
}

TEST(DrawList, SortingOrderThenFartherFirstThenSceneOrderWithTheCanvasLastAndHiddenLeftOut) {
    EngineRig rig{Pictures()};
    World& w = rig.world();
    SpriteId dot = w.Sprites().Find("dot");
    // Returns the renderer rather than the object, so that a line below can change one property of
    // a sprite that would otherwise be drawn.
    auto sprite = [&](const char* name, float x, float z, int order, SceneObject* parent = nullptr) {
        SceneObject* o = w.CreateObject(name, parent);
        o->SetPosition({x, 0, z});
        auto* s = o->Add<SpriteRenderer>();
        s->sprite = dot;
        s->sortingOrder = order;
        return s;
    };
    // Created first, so it would lead the list if scene order alone decided; it has to come last.
    SceneObject* ui = w.CreateObject("Button");
    ui->SetPosition({500, 0, 0});
    ui->Add<UiImage>()->sprite = dot;
    // Created out of drawing order on purpose. Low leads with order -1; then come the sprites of
    // order 0 by falling z, Back at 5, Mid2 and Mid3 tied at 0, Front at -1. High ends the world
    // sprites through order 2, although its z of 9 is the farthest.
    sprite("Mid2", 2, 0, 0);
    sprite("High", 6, 9, 2);
    sprite("Back", 1, 5, 0);
    sprite("Low", 0, -3, -1);
    sprite("Mid3", 3, 0, 0);
    sprite("Front", 4, -1, 0);
    sprite("Hidden", 10, 0, 0)->visible = false;
    sprite("Clear", 11, 0, 0)->color.a = 0;
    sprite("Inactive", 12, 0, 0)->Object().SetActive(false);
    SceneObject* off = w.CreateObject("Off");
    off->SetActive(false);
    sprite("UnderOff", 13, 0, 0, off);
    // No step follows before the drawing, so a destroyed object has to vanish from the list at
    // once.
    w.Destroy(sprite("Destroyed", 14, 0, 0)->Object());
    w.CreateObject("Bare")->Add<SpriteRenderer>();
    SceneObject* hiddenUi = w.CreateObject("HiddenUi");
    hiddenUi->Add<UiImage>()->sprite = dot;
    hiddenUi->Get<UiImage>()->visible = false;

    EXPECT_EQ(DrawnXs(w), (std::vector<float>{0, 1, 2, 3, 4, 6, 500}));
    // The switch brings the sprite back where it belongs.
    w.FindActive("Hidden")->Get<SpriteRenderer>()->visible = true;
    // Order 1 puts it after all the sprites of order 0 and before High with order 2.
    w.FindActive("Hidden")->Get<SpriteRenderer>()->sortingOrder = 1;
    EXPECT_EQ(DrawnXs(w), (std::vector<float>{0, 1, 2, 3, 4, 10, 6, 500}));
}

// The order is kept from one drawing to the next: whatever changed in between (a depth, a parent's depth,
// a sprite that joined or left) is drawn where it belongs now.
TEST(DrawList, EachDrawingIsInTheOrderOfWhatTheSceneIsThen) {
    EngineRig rig{Pictures()};
    World& w = rig.world();
    SpriteId dot = w.Sprites().Find("dot");
    auto sprite = [&](float x, float z, SceneObject* parent = nullptr) {
        SceneObject* o = w.CreateObject("Dot", parent);
        o->SetPosition({x, 0, z});
        o->Add<SpriteRenderer>()->sprite = dot;
        return o;
    };
    SceneObject* group = w.CreateObject("Group");
    SceneObject* a = sprite(1, 3);
    SceneObject* b = sprite(2, 2);
    // The group still stands at the origin, so this child starts at depth 1. Moving the group to z
    // 9 later carries it to 10, behind the others.
    sprite(3, 1, group);
    EXPECT_EQ(DrawnXs(w), (std::vector<float>{1, 2, 3}));
    // The changes build on one another, so their order matters. After the third, the depths are
    // 10, 2, 0 and -5 for the sprites at x 3, 2, 4 and 1.
    const struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<float> drawn;
    } changes[] = {
        {"a sprite moved to the front", [&] { a->SetPosition({1, 0, -5}); }, {2, 3, 1}},
        {"a parent moved its child to the back", [&] { group->SetPosition({0, 0, 9}); }, {3, 2, 1}},
        {"a sprite joined between two", [&] { sprite(4, 0); }, {3, 2, 4, 1}},
        {"a sprite left", [&] {
             w.Destroy(*b);
             rig.Step();
         }, {3, 4, 1}},
        {"nothing changed", [] {}, {3, 4, 1}},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(DrawnXs(w), c.drawn) << c.what;
    }
}

TEST(DrawList, ASpriteIsItsPictureSizeOverAHundredTimesWorldScaleTurnedAndTinted) {
    EngineRig rig{Pictures()};
    World& w = rig.world();
    SceneObject* parent = w.CreateObject("Parent");
    // The wide picture of 200 by 50 px is 2 by 0.5 units. The scales multiply to 2 by 6 and give a
    // size of 4 by 3, and the turns of 30 and 15 degrees add up to 45.
    parent->SetLocalScale({1, 2, 1});
    parent->SetLocalRotation(Quat::AroundZ(30));
    SceneObject* o = w.CreateObject("Flag", parent);
    o->SetPosition({2, -1, 0});
    o->SetLocalScale({2, 3, 1});
    o->SetLocalRotation(Quat::AroundZ(15));
    auto* s = o->Add<SpriteRenderer>();
    s->sprite = w.Sprites().Find("wide");
    s->color = {1, 0.5f, 0.25f, 0.75f};

    DrawList list;
    w.BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.sprite, s->sprite);
    EXPECT_NEAR(item.center.x, 2, 1e-5f);
    EXPECT_NEAR(item.center.y, -1, 1e-5f);
    EXPECT_NEAR(item.size.x, 4, 1e-5f);
    EXPECT_NEAR(item.size.y, 3, 1e-5f);
    EXPECT_NEAR(item.angle, 45, 1e-3f);
    EXPECT_EQ(item.color, s->color);
    EXPECT_FALSE(item.screenSpace);
}

TEST(Particles, ABurstDrawsItsSparksAndRemovesItsObjectOnceTheLastHasFaded) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    // The reference turns false once its object is gone, which is how the loop below notices the
    // end.
    ObjectRef spark = w.Clone(*w.Template("Spark"), {1, 1, 0}, Quat{});
    SpriteId dot = w.Sprites().Find("dot");
    // Lifetimes are 0.1 to 0.2 s: every spark lives through the first five frames.
    rig.Step(5);
    ASSERT_TRUE(spark);
    DrawList list;
    w.BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 5u);
    for (auto& item : list.items) {
        EXPECT_EQ(item.sprite, dot);
        EXPECT_LT(item.color.a, 1.0f) << "sparks fade as they age";
    }

    int frame = 5;
    // The limit of 60 frames makes a burst that never ends fail the test instead of hanging it.
    while (spark && frame < 60) {
        w.BuildDrawList(list);
        EXPECT_FALSE(list.items.empty()) << "the effect outlived its sparks at frame " << frame;
        rig.Step();
        ++frame;
    }
    EXPECT_FALSE(spark);
    // The shortest life of 0.1 s is 6 frames and the longest of 0.2 s is 12; the upper bound
    // leaves one frame more for the removal.
    EXPECT_GE(frame, 6);
    EXPECT_LE(frame, 13);
    EXPECT_TRUE(w.Objects().empty());
}

}  // namespace
}  // namespace lh::test
