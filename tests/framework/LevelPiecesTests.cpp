// The pieces the levels build their rules from: stepping toward a point or a scale, clones under their
// template's name, particle effects, the active tree, and the win hop of collected pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneDriver.h"
#include "framework/ActiveTree.h"
#include "framework/InTurn.h"
#include "framework/Spawning.h"
#include "framework/Stepping.h"

namespace lh::test {
namespace {

constexpr float Eps = 1e-5f;

// Awaits a routine handed in by a test, the way a level's own routine awaits a piece, and notes the
// frame in which it went on.
class Awaiting : public Component {
public:
    uint64_t wentOnAt = 0;
    Routine Await(std::function<Routine()> inner) {
        co_await inner();
        wentOnAt = GetWorld().FrameNumber();
    }
};

// A world with the fixture's templates and the small "Pieces" scene.
struct Pieces : ::testing::Test {
    Pieces() : d(std::make_unique<SceneDriver>("Pieces", DriverOptions{.fixture = "framework"})) {
        host = d->Find("Host")->Add<Awaiting>();
    }
    World& world() { return d->world(); }
    SceneObject& Make(const std::string& name, Vec3 at) {
        SceneObject* o = world().CreateObject(name);
        o->SetPosition(at);
        return *o;
    }
    void Await(std::function<Routine()> inner) { handle = host->StartRoutine(host->Await(std::move(inner))); }
    bool WentOn() const { return host->wentOnAt != 0; }

    std::unique_ptr<SceneDriver> d;
    Awaiting* host = nullptr;
    RoutineHandle handle;
};

float PlaneDistance(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, a.y - b.y, 0}.Length();
}

TEST(StepTowardInPlane, StepsXAndYOnlyAndPutsThePointAtTheGivenDepth) {
    struct Case {
        Vec3 from, to;
        float maxStep, depth;
        Vec3 expected;
    } cases[] = {
        {{0, 0, 3}, {3, 4, 9}, 1.0f, 0, {0.6f, 0.8f, 0}},          // a whole step along the way in the plane
        {{0, 0, 3}, {0.3f, 0.4f, 9}, 1.0f, -1, {0.3f, 0.4f, -1}},  // that close: lands on the target's x, y
        {{1, 1, 0}, {1, 1, 5}, 0.1f, 2, {1, 1, 2}},                // already above it: only the depth changes
    };
    for (const Case& c : cases) {
        Vec3 got = StepTowardInPlane(c.from, c.to, c.maxStep, c.depth);
        EXPECT_NEAR(got.x, c.expected.x, Eps);
        EXPECT_NEAR(got.y, c.expected.y, Eps);
        EXPECT_EQ(got.z, c.expected.z);
    }
}

// Each routine steps at once when it starts, then once per wait, by at most its step and always nearer,
// lands exactly on its goal, and lets the awaiting routine go on in the frame in which it finds it there.
TEST_F(Pieces, EachMotionStepsOncePerWaitNeverOvershootsAndTheCallerGoesOnInTheFrameOfArrival) {
    struct Case {
        const char* what;
        Vec3 from;
        bool scale;   // the row steps the local scale, not the position
        bool planar;  // the step is measured in x and y only
        std::function<Routine(ObjectRef mover, ObjectRef mark)> start;
        Vec3 goal;
        float step;
        int framesPerStep, steps;
    };
    // clang-format off
    const Case cases[] = {
        {"to a point", {0, 0, 0}, false, false,
         [](ObjectRef m, ObjectRef) { return MoveTo(m, Vec3{1.05f, 0, 0}, 0.1f, 0.01); },
         {1.05f, 0, 0}, 0.1f, 1, 11},
        {"to a point, a step every three frames", {0, 0, 0}, false, false,
         [](ObjectRef m, ObjectRef) { return MoveTo(m, Vec3{0, 0.85f, -0.3f}, 0.1f, 0.05); },
         {0, 0.85f, -0.3f}, 0.1f, 3, 10},
        {"to an object", {0, 0, 0}, false, false,
         [](ObjectRef m, ObjectRef mark) { return MoveTo(m, mark, 0.05f, 0.01); },
         {-0.52f, 0, 0}, 0.05f, 1, 11},
        {"within the plane z = 0", {0, 0, 4}, false, true,
         [](ObjectRef m, ObjectRef) { return MoveInPlane(m, Vec3{1.05f, 0, 0}, 0.1f, 0.01, 0); },
         {1.05f, 0, 0}, 0.1f, 1, 11},
        {"within the plane toward an object", {0, 0, 4}, false, true,
         [](ObjectRef m, ObjectRef mark) { return MoveInPlane(m, mark, 0.1f, 0.01, 0); },
         {-0.52f, 0, 0}, 0.1f, 1, 6},
        {"scale with z scale 0", {1, 1, 1}, true, true,
         [](ObjectRef m, ObjectRef) { return ScaleInPlane(m, Vec3{2.5f, 2.5f, 0}, 0.5f, 0.001, 0); },
         {2.5f, 2.5f, 0}, 0.5f, 1, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& mover = Make("Mover", c.scale ? Vec3{} : c.from);
        if (c.scale) mover.SetLocalScale(c.from);
        SceneObject& mark = Make("Mark", {-0.52f, 0, 0});
        auto value = [&] { return c.scale ? mover.LocalScale() : mover.Position(); };
        auto moved = [&](Vec3 a, Vec3 b) { return c.planar ? PlaneDistance(a, b) : (a - b).Length(); };
        host->wentOnAt = 0;
        uint64_t started = world().FrameNumber();
        Await([&] { return c.start(&mover, &mark); });

        std::vector<Vec3> seen{c.from, value()};
        std::vector<uint64_t> stepFrames{started};
        for (int f = 0; f < c.steps * c.framesPerStep + 6; ++f) {
            d->Step();
            if (value() != seen.back()) stepFrames.push_back(world().FrameNumber());
            seen.push_back(value());
        }
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_LE(moved(seen[i], seen[i - 1]), c.step + Eps) << "frame " << i;
            EXPECT_LE(moved(seen[i], c.goal), moved(seen[i - 1], c.goal) + Eps) << "frame " << i;
        }
        EXPECT_EQ(value(), c.goal);
        ASSERT_EQ(stepFrames.size(), static_cast<size_t>(c.steps));
        for (int i = 0; i < c.steps; ++i) EXPECT_EQ(stepFrames[i], started + i * c.framesPerStep) << "step " << i;
        EXPECT_EQ(host->wentOnAt, started + static_cast<uint64_t>(c.steps * c.framesPerStep));
        world().Destroy(mover);
        world().Destroy(mark);
        d->Step();
    }
}

TEST_F(Pieces, ASingleStepAtTheGoalDoesNothingAndSaysSo) {
    SceneObject& o = Make("Still", {1, 2, 3});
    o.SetLocalScale({2, 2, 0});
    EXPECT_FALSE(MoveStep(o, {1, 2, 3}, 0.1f));
    EXPECT_FALSE(MoveInPlaneStep(o, {1, 2, 3}, 0.1f, 0));
    EXPECT_FALSE(ScaleInPlaneStep(o, {2, 2, 0}, 0.5f, 0));
    EXPECT_EQ(o.Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(o.LocalScale(), (Vec3{2, 2, 0}));
    EXPECT_TRUE(MoveStep(o, {1, 2, 4}, 0.1f));
    EXPECT_NEAR(o.Position().z, 3.1f, Eps);
}

TEST_F(Pieces, AMovingTargetObjectIsFollowedToWhereItEnds) {
    SceneObject& mover = Make("Mover", {0, 0, 0});
    SceneObject& target = Make("Target", {2, 0, 0});
    Await([&] { return MoveTo(&mover, &target, 0.1f, 0.01); });
    d->Step(5);
    target.SetPosition({0, -2, 0});
    d->Step(60);
    EXPECT_EQ(mover.Position(), (Vec3{0, -2, 0}));
    EXPECT_TRUE(WentOn());
}

// The plane's depth is kept at every step, so a goal at another depth is above the object but never
// equal to where it is: the caller keeps waiting.
TEST_F(Pieces, WithinAPlaneAGoalAtAnotherDepthIsNeverReached) {
    SceneObject& mover = Make("Mover", {0, 0, 0});
    Await([&] { return MoveInPlane(&mover, Vec3{0.5f, 0, 1}, 0.1f, 0.01, 0); });
    d->Step(120);
    EXPECT_EQ(mover.Position(), (Vec3{0.5f, 0, 0}));
    EXPECT_FALSE(WentOn());
    EXPECT_TRUE(handle.Running());
}

TEST_F(Pieces, AMotionWhoseObjectIsDestroyedEndsAndTheCallerGoesOn) {
    SceneObject& mover = Make("Mover", {0, 0, 0});
    Await([&] { return MoveTo(&mover, Vec3{5, 0, 0}, 0.1f, 0.01); });
    d->Step(3);
    world().Destroy(mover);
    d->Step(2);
    EXPECT_TRUE(WentOn());
    EXPECT_FALSE(handle.Running());
}

TEST_F(Pieces, ACloneBearsItsTemplatesNameAtTheGivenWorldPlaceUnderItsParent) {
    SceneObject& piece = *world().Template("KitPiece");
    SceneObject& holder = *d->Find("Holder");
    struct Case {
        SceneObject* parent;
        Vec3 at;
        Quat rotation;
    } cases[] = {{nullptr, {1, -1, 0.5f}, Quat{}}, {&holder, {-4, 1, 2}, Quat::Euler(0, 0, 30)}};
    for (const Case& c : cases) {
        SceneObject& clone = CloneNamed(piece, c.at, c.rotation, c.parent);
        EXPECT_EQ(clone.Name(), "KitPiece");
        EXPECT_EQ(clone.Tag(), "Fruit");
        EXPECT_EQ(clone.Parent(), c.parent);
        EXPECT_TRUE(PositionsEqual(clone.Position(), c.at));
        EXPECT_NEAR(clone.Rotation().ScreenAngle(), c.rotation.ScreenAngle(), 1e-3f);
        EXPECT_TRUE(clone.ActiveInScene());
        ASSERT_EQ(clone.Children().size(), 1u);
        EXPECT_EQ(clone.Children()[0]->Name(), "KitLeaf");
    }
    EXPECT_EQ(d->All("KitPiece").size(), 2u);  // the template itself is not in the scene
}

TEST_F(Pieces, AnEffectPlaysAtThePointWithTheGivenOrItsOwnRotationAndRemovesItself) {
    SceneObject* turned = SpawnEffect(world(), "KitSparks", {1, 2, 0.5f}, Quat::Euler(-90, -40, 0));
    SceneObject* own = SpawnEffect(world(), "KitSparks", {-1, 0, 0});
    ASSERT_TRUE(turned && own);
    EXPECT_EQ(turned->Name(), "KitSparks");
    EXPECT_TRUE(PositionsEqual(turned->Position(), {1, 2, 0.5f}));
    EXPECT_EQ(turned->Rotation(), Quat::Euler(-90, -40, 0));
    EXPECT_EQ(own->Rotation(), world().Template("KitSparks")->Rotation());
    EXPECT_NE(own->Rotation(), Quat{});
    ObjectRef a(turned), b(own);
    d->RunSeconds(1.0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(Pieces, AnEffectTheStoreLacksPlaysNothingAndIsLogged) {
    EXPECT_EQ(SpawnEffect(world(), "NoSuchSparks", {0, 0, 0}), nullptr);
    EXPECT_EQ(SpawnEffect(world(), "NoSuchSparks", {0, 0, 0}, Quat{}), nullptr);
    auto logs = d->Events("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("NoSuchSparks"), std::string::npos);
}

std::vector<std::string> Names(const List<ObjectRef>& tree) {
    std::vector<std::string> out;
    for (const ObjectRef& r : tree) out.push_back(r ? r->Name() : "(gone)");
    return out;
}

TEST_F(Pieces, TheActiveTreeIsTheObjectThenItsActiveDescendantsParentFirst) {
    SceneObject& root = *d->Find("Root");
    EXPECT_EQ(Names(ActiveTree(root)), (std::vector<std::string>{"Root", "A", "Twin", "Twin", "C1"}));
    auto tree = ActiveTree(root);
    world().Destroy(*d->Find("C1"));
    EXPECT_EQ(Names(tree).back(), "(gone)");

    SceneObject* a = d->Find("A");
    SceneObject* firstTwin = a->Children()[0];
    struct Case {
        const char* name;
        SceneObject* expected;
    } cases[] = {
        {"Root", &root},      // the object itself comes first
        {"Twin", firstTwin},  // the earlier branch wins over a later sibling of the same name
        {"Hidden", nullptr},  // below an inactive child
        {"Below", nullptr},   // below another inactive child
        {"A2", nullptr},      // inactive itself
        {"Holder", nullptr},  // elsewhere in the scene
    };
    for (const Case& c : cases) EXPECT_EQ(FindInActiveTree(root, c.name), c.expected) << c.name;
    EXPECT_EQ(FindInActiveTree(*a, "Twin"), firstTwin);
}

// Watches how high each object rises above where it stood, and in which frame it first left the ground.
struct Rises {
    std::vector<SceneObject*> objects;
    std::vector<float> base, top;
    std::vector<int> firstRise;
    explicit Rises(std::vector<SceneObject*> o) : objects(std::move(o)) {
        for (SceneObject* x : objects) base.push_back(x->Position().y);
        top.assign(objects.size(), 0);
        firstRise.assign(objects.size(), -1);
    }
    void Look(int frame) {
        for (size_t i = 0; i < objects.size(); ++i) {
            float rise = objects[i]->Position().y - base[i];
            top[i] = std::max(top[i], rise);
            if (firstRise[i] < 0 && rise > Eps) firstRise[i] = frame;
        }
    }
};

TEST_F(Pieces, CollectedPiecesHopInTurnAGapApartAndThePieceWithoutAHopKeepsItsTurn) {
    std::vector<SceneObject*> objects{d->Find("Hop0"), d->Find("Plain"), d->Find("Hop1")};
    List<ObjectRef> pieces{objects[0], objects[1], objects[2]};
    Rises rises(objects);
    uint64_t started = world().FrameNumber();
    Await([&] { return HopInTurn(*host, pieces, 0.05); });  // 0.05 s is three frames
    rises.Look(0);
    for (int f = 1; f <= 60; ++f) {
        d->Step();
        rises.Look(f);
    }
    EXPECT_EQ(rises.firstRise, (std::vector<int>{0, -1, 6}));
    EXPECT_EQ(host->wentOnAt, started + 9);  // after the last piece's gap
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_NEAR(rises.top[i], i == 1 ? 0.0f : 1.0f, Eps) << objects[i]->Name();
        EXPECT_EQ(objects[i]->Position().y, rises.base[i]) << objects[i]->Name();
    }
    auto logs = d->Events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Plain"), std::string::npos);
}

// The sweep of what is left: a gone entry keeps its turn, and an entry added on the way gets one.
TEST_F(Pieces, EachInTurnVisitsTheEntriesInListOrderAGapApart) {
    List<ObjectRef> objects = ActiveTree(*d->Find("Root"));
    objects.RemoveAt(0);             // the root itself stays
    world().Destroy(*d->Find("A"));  // takes its child "Twin" with it
    std::vector<std::string> visits;
    uint64_t started = world().FrameNumber();
    Await([&] {
        return EachInTurn(objects, 0.05, [&](SceneObject& o) {
            visits.push_back(o.Name() + " " + std::to_string(world().FrameNumber() - started));
            if (o.Name() == "C1") objects.Add(d->Find("Holder"));
        });
    });
    d->Step(20);
    EXPECT_EQ(visits, (std::vector<std::string>{"Twin 6", "C1 9", "Holder 12"}));
    EXPECT_EQ(host->wentOnAt, started + 15);
}

}  // namespace
}  // namespace lh::test
