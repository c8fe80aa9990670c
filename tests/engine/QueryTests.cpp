// The two 2D queries: shapes in world space, layer masks, what is left out, and which of several wins.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Checks that a world's point query and circle query answer with the right collider, or with null
// when nothing qualifies. Four tables cover where a transformed shape lies, which layers a mask
// lets through, what switching off or removing hides, and which of two overlapping colliders wins.
// Each case builds its own rig and puts the same question to both queries. With sprites present,
// the winner is also compared with the last item of the draw list, which ties picking to drawing
// order.
struct ShapeCase {
    const char* name;
    // The defaults describe an unturned, unscaled shape at the origin, so a case names only what
    // it changes. Designated initialisers must follow the order of these fields.
    bool circle = false;
    Vec2 size{1, 1};
    float radius = 0.5f;
    Vec2 offset{};
    Vec3 position{};
    float angle = 0;
    Vec3 scale{1, 1, 1};
    Vec3 parentScale{1, 1, 1};
    float parentAngle = 0;
    // Both points are in world space, after the parent's and the object's own transforms.
    Vec2 inside{}, outside{};
    float gap = 0;  // from `outside` to the nearest point of the shape
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) {
    return os << c.name;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, PointAndCircleQueriesSeeTheColliderWhereTheWorldPutsIt) {
    const ShapeCase& c = GetParam();
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    // The parent is there in each case. With its default scale and angle it changes nothing, so
    // cases without parent values test the object's own transform alone.
    SceneObject* parent = w.CreateObject("Parent");
    parent->SetLocalScale(c.parentScale);
    parent->SetLocalRotation(Quat::AroundZ(c.parentAngle));
    SceneObject* o = w.CreateObject("Shape", parent);
    o->SetLocalPosition(c.position);
    o->SetLocalRotation(Quat::AroundZ(c.angle));
    o->SetLocalScale(c.scale);
    Collider* collider;
    if (c.circle) {
        auto* circle = o->Add<CircleCollider>();
        circle->radius = c.radius;
        collider = circle;
    } else {
        auto* box = o->Add<BoxCollider>();
        box->size = c.size;
        collider = box;
    }
    // Set last, and no frame runs before the queries, so they must work from the collider's
    // current fields and transforms rather than from something gathered during a step.
    collider->offset = c.offset;

    EXPECT_EQ(w.RayQuery(c.inside, ~0u), collider) << "inside";
    EXPECT_EQ(w.RayQuery(c.outside, ~0u), nullptr) << "outside";
    EXPECT_EQ(w.OverlapCircle(c.inside, 0.01f, ~0u), collider);
    // The two radii bracket the surface. With a gap of 0.1, a circle of 0.05 must miss and one of
    // 0.15 must hit, which pins the distance to the shape and not just its rough place.
    EXPECT_EQ(w.OverlapCircle(c.outside, c.gap * 0.5f, ~0u), nullptr) << "circle short of the shape";
    EXPECT_EQ(w.OverlapCircle(c.outside, c.gap * 1.5f, ~0u), collider) << "circle reaching the shape";
}

// Box under a parent: the local centre (1, 0) is doubled to (2, 0) and turned to (0, 2), and the 2
// by 1 box becomes 2 wide and 4 high. It spans x -1 to 1 and y 0 to 4, so (1.1, 2) is 0.1 away.
// Circles stay round under uneven scale: radius 0.5 with scale (1, 2) becomes 1 in both
// directions, so (0.95, 0) is inside. Offsets are scaled and turned too: (0, 2) at scale 2 puts
// the centre at (0, 4).
INSTANTIATE_TEST_SUITE_P(
    Queries, Shapes,
    testing::Values(
        ShapeCase{.name = "box",
                  .size = {2, 1},
                  .position = {3, 1},
                  .inside = {3.9f, 1.4f},
                  .outside = {4.1f, 1},
                  .gap = 0.1f},
        ShapeCase{.name = "box with offset",
                  .size = {2, 1},
                  .offset = {1, 0},
                  .inside = {1.9f, 0},
                  .outside = {-0.1f, 0},
                  .gap = 0.1f},
        ShapeCase{.name = "box turned a quarter",
                  .size = {4, 1},
                  .angle = 90,
                  .inside = {0, 1.9f},
                  .outside = {1.9f, 0},
                  .gap = 1.4f},
        ShapeCase{.name = "box offset turns with it",
                  .offset = {1, 0},
                  .angle = 90,
                  .inside = {0.4f, 1.4f},
                  .outside = {1, 0},
                  .gap = std::sqrt(0.5f)},
        ShapeCase{.name = "box scaled", .scale = {2, 3, 1}, .inside = {0.9f, 1.4f}, .outside = {1.1f, 0}, .gap = 0.1f},
        ShapeCase{.name = "box scaled by a negative",
                  .scale = {-2, 1, 1},
                  .inside = {0.9f, 0.4f},
                  .outside = {1.1f, 0},
                  .gap = 0.1f},
        ShapeCase{.name = "box under a turned, scaled parent",
                  .size = {2, 1},
                  .position = {1, 0},
                  .parentScale = {2, 2, 1},
                  .parentAngle = 90,
                  .inside = {0.9f, 3.9f},
                  .outside = {1.1f, 2},
                  .gap = 0.1f},
        ShapeCase{.name = "circle",
                  .circle = true,
                  .position = {2, 2},
                  .inside = {2.45f, 2},
                  .outside = {2.6f, 2},
                  .gap = 0.1f},
        ShapeCase{.name = "circle scaled",
                  .circle = true,
                  .scale = {3, 3, 1},
                  .inside = {1.4f, 0},
                  .outside = {1.6f, 0},
                  .gap = 0.1f},
        ShapeCase{.name = "circle scaled unevenly takes the larger",
                  .circle = true,
                  .scale = {1, 2, 1},
                  .inside = {0.95f, 0},
                  .outside = {0, 1.05f},
                  .gap = 0.05f},
        ShapeCase{.name = "circle offset is scaled",
                  .circle = true,
                  .offset = {0, 2},
                  .scale = {2, 2, 1},
                  .inside = {0, 4.9f},
                  .outside = {0, 2.9f},
                  .gap = 0.1f},
        ShapeCase{.name = "circle offset turns with it",
                  .circle = true,
                  .offset = {1, 0},
                  .angle = 90,
                  .inside = {0, 1.4f},
                  .outside = {1, 0},
                  .gap = std::sqrt(2.0f) - 0.5f}));

// A layer is a bit position in the mask: layer 7 answers when bit 7, 1 << 7, is set.
struct MaskCase {
    int layer;
    uint32_t mask;
    bool hit;
};

std::ostream& operator<<(std::ostream& os, const MaskCase& c) {
    // The hex setting stays on a stream once set, so it is put back to decimal for whatever is
    // printed next.
    return os << "layer " << c.layer << ", mask 0x" << std::hex << c.mask << std::dec;
}

class Masks : public testing::TestWithParam<MaskCase> {};

TEST_P(Masks, OnlyCollidersOnTheMasksLayersAnswer) {
    const MaskCase& c = GetParam();
    EngineRig rig{MemoryAssets{}};
    SceneObject* o = rig.world().CreateObject("Star");
    o->SetLayer(c.layer);
    o->Add<BoxCollider>();
    EXPECT_EQ(rig.world().RayQuery({0, 0}, c.mask) != nullptr, c.hit);
    // The circle's centre lies outside the unit box, whose edge is at 0.5. It reaches the box only
    // through its radius, from 0.7 back to 0.4, so the mask is tested on a true overlap.
    EXPECT_EQ(rig.world().OverlapCircle({0.7f, 0}, 0.3f, c.mask) != nullptr, c.hit);
}

// Layer 31 uses the top bit, which is why the shifts are unsigned. ~0u >> 1 has every bit but that
// one, and an empty mask finds nothing, even on layer 0.
INSTANTIATE_TEST_SUITE_P(Queries, Masks,
                         testing::Values(MaskCase{0, 1u << 0, true}, MaskCase{7, 1u << 7, true},
                                         MaskCase{7, 1u << 6, false}, MaskCase{7, ~(1u << 7), false},
                                         MaskCase{3, (1u << 3) | (1u << 7), true}, MaskCase{31, 1u << 31, true},
                                         MaskCase{31, ~0u >> 1, false}, MaskCase{0, 0, false}));

struct LeftOutCase {
    const char* name;
    // Does one thing to the scene between two frames. It gets the parent as well, because being
    // inactive passes down to children.
    std::function<void(World&, SceneObject& parent, SceneObject& o, BoxCollider& box)> act;
    bool hit;
};

std::ostream& operator<<(std::ostream& os, const LeftOutCase& c) {
    return os << c.name;
}

class LeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOut, InactiveObjectsAndDisabledOrRemovedCollidersAreNotFound) {
    const LeftOutCase& c = GetParam();
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* parent = w.CreateObject("Parent");
    SceneObject* o = w.CreateObject("Toy", parent);
    BoxCollider* box = o->Add<BoxCollider>();
    // Lets the objects live through one frame first, so the case acts on a collider that is
    // already in use.
    rig.Step();
    c.act(w, *parent, *o, *box);
    // Asked before another frame runs: a removed or destroyed collider must vanish from the
    // queries at once, not when the frame ends. Only null or not null is compared, so the box is
    // not touched again after a case may have removed it.
    EXPECT_EQ(w.RayQuery({0, 0}, ~0u) != nullptr, c.hit);
    EXPECT_EQ(w.OverlapCircle({0, 0}, 1, ~0u) != nullptr, c.hit);
    rig.Step();
    EXPECT_EQ(w.RayQuery({0, 0}, ~0u) != nullptr, c.hit) << "after the end of the frame";
}

// The first case changes nothing and must hit, which shows that the misses in the others come from
// their action.
INSTANTIATE_TEST_SUITE_P(
    Queries, LeftOut,
    testing::Values(LeftOutCase{"left alone", [](World&, SceneObject&, SceneObject&, BoxCollider&) {}, true},
                    LeftOutCase{"object inactive",
                                [](World&, SceneObject&, SceneObject& o, BoxCollider&) { o.SetActive(false); }, false},
                    LeftOutCase{"parent inactive",
                                [](World&, SceneObject& p, SceneObject&, BoxCollider&) { p.SetActive(false); }, false},
                    LeftOutCase{"collider disabled",
                                [](World&, SceneObject&, SceneObject&, BoxCollider& b) { b.enabled = false; }, false},
                    LeftOutCase{"collider removed",
                                [](World&, SceneObject&, SceneObject& o, BoxCollider& b) { o.Remove(b); }, false},
                    LeftOutCase{"object destroyed",
                                [](World& w, SceneObject&, SceneObject& o, BoxCollider&) { w.Destroy(o); }, false}));

struct StackCase {
    const char* name;
    // The orders are used only when withSprites is set, since they belong to the sprite renderer.
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aCreatedFirst;
    bool withSprites;
    char winner;
};

std::ostream& operator<<(std::ostream& os, const StackCase& c) {
    return os << c.name;
}

class Topmost : public testing::TestWithParam<StackCase> {};

TEST_P(Topmost, TheColliderDrawnOnTopWinsAndIsTheOneDrawnLast) {
    const StackCase& c = GetParam();
    EngineRig rig{MemoryAssets{{"sprites/A.svg", Svg(100, 100)}, {"sprites/B.svg", Svg(100, 100)}}};
    World& w = rig.world();
    // The name serves as the object's name and as the name of its sprite, so it must match one of
    // the two files above. Both objects sit at x 0 and y 0, so their circles overlap and only
    // order, depth and creation decide.
    auto make = [&](const char* name, int order, float z) {
        SceneObject* o = w.CreateObject(name);
        o->SetPosition({0, 0, z});
        if (c.withSprites) {
            auto* s = o->Add<SpriteRenderer>();
            s->sprite = w.Sprites().Find(name);
            s->sortingOrder = order;
        }
        return o->Add<CircleCollider>();
    };
    Collider *a, *b;
    // Creation order settles ties, so it has to follow the case.
    if (c.aCreatedFirst) {
        a = make("A", c.orderA, c.zA);
        b = make("B", c.orderB, c.zB);
    } else {
        b = make("B", c.orderB, c.zB);
        a = make("A", c.orderA, c.zA);
    }
    Collider* expected = c.winner == 'A' ? a : b;
    EXPECT_EQ(w.RayQuery({0.1f, 0}, ~0u), expected);
    EXPECT_EQ(w.OverlapCircle({0.3f, 0.3f}, 0.5f, ~0u), expected);
    if (c.withSprites) {
        DrawList list;
        w.BuildDrawList(list);
        // Asserted, not just expected, because back() on an empty list is undefined.
        ASSERT_EQ(list.items.size(), 2u);
        // Later items are drawn over earlier ones, so the last one must belong to the collider the
        // queries chose.
        EXPECT_EQ(list.items.back().sprite, w.Sprites().Find(std::string(1, c.winner)));
    }
}

// Sorting order is compared first, then the smaller z, then the later created. A at order 2 and z
// 5 beats B at order 0 and z 0. With equal orders, z -1 beats z 0. With both equal, whichever was
// made second wins, so swapping the creation order swaps the winner. Without sprites only depth
// and creation are left.
INSTANTIATE_TEST_SUITE_P(
    Queries, Topmost,
    testing::Values(StackCase{"higher sorting order wins though farther", 2, 5, 0, 0, true, true, 'A'},
                    StackCase{"higher sorting order wins though created first", 0, 0, 1, 0, false, true, 'B'},
                    StackCase{"same order: nearer the camera wins", 0, -1, 0, 0, true, true, 'A'},
                    StackCase{"same order: nearer wins though created first", 0, 0, 0, 3, false, true, 'A'},
                    StackCase{"same order and depth: later in draw order wins", 0, 0, 0, 0, true, true, 'B'},
                    StackCase{"same order and depth, other way round", 0, 0, 0, 0, false, true, 'A'},
                    StackCase{"no sprites: nearer wins", 0, 2, 0, 1, true, false, 'B'},
                    StackCase{"no sprites: later wins", 0, 0, 0, 0, true, false, 'B'}));

}  // namespace
}  // namespace lh::test
