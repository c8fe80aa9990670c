// How far from a target's centre a drop still lands on it, for every target of the drag levels: a
// small child's hand lets go roughly, so each target takes drops about 1.5 cm around its centre on a
// 10-inch tablet, and a drop just beyond its area, or on a neighbour, is not taken as a drop on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Collider.h"
#include "SceneDriver.h"

namespace lh::test {
namespace {

// The drop rule of the pointer controllers: a circle of this radius around the held item's centre
// meets the target's collider.
constexpr float DropRadius = 0.1f;
// On a 10-inch 4:3 tablet the screen's 15.24 cm of height show the camera's 10 world units.
constexpr float CmPerUnit = 1.524f;
constexpr float AboutOneAndAHalfCm = 1.45f;
constexpr float Step = 0.02f;

struct Area {
    const char* scene;
    const char* target;  // the target object's name
    int layer;           // the level's target layer
    float reachX, reachY;  // from the centre to the edge of the area a drop lands in, world units
};

const Area Areas[] = {
    {"Level1Shadow", "Cat", 9, 1.2475f, 1.2475f},    {"Level1Shadow", "Dog", 9, 1.2475f, 1.2475f},
    {"Level1Shadow", "Cow", 9, 1.2475f, 1.2475f},    {"Level1Shadow", "Duck", 9, 1.2475f, 1.2475f},
    {"Level1Shadow", "Pig", 9, 1.2475f, 1.2475f},    {"Level1Shadow", "Sheep", 9, 1.2475f, 1.2475f},
    {"Level1Shadow", "Frog", 9, 1.2475f, 1.2475f},   {"Level1Shadow", "Chick", 9, 1.2475f, 1.2475f},
    {"Level2Boat", "Window1", 9, 0.97f, 0.97f},      {"Level2Boat", "Window2", 9, 0.97f, 0.97f},
    {"Level2Boat", "Window3", 9, 1.18f, 1.0f},       {"Level2Boat", "Flag", 9, 1.3f, 1.0375f},
    {"Level9", "Bowl", 9, 2.4f, 1.3f},               {"Level9", "Wardrobe", 9, 1.9f, 2.2f},
    {"Level9", "ToyBox", 9, 2.4f, 1.6f},             {"Level4Animals", "FarmZone", 10, 2.1f, 3.0f},
    {"Level4Animals", "PondZone", 10, 2.1f, 3.0f},   {"Level4Animals", "YardZone", 10, 2.1f, 3.0f},
    {"Level6Chest", "GoldChest", 6, 1.645f, 1.9f},   {"Level6Chest", "BlueChest", 6, 1.645f, 1.9f},
    {"Level6Chest", "PinkChest", 6, 1.645f, 1.9f},   {"Level6Chest", "GreenChest", 6, 1.645f, 1.9f},
    {"Level10", "PlaceBig", 9, 1.66f, 1.66f},        {"Level10", "PlaceMiddle", 9, 1.525f, 1.525f},
    {"Level10", "PlaceSmall", 9, 1.09f, 1.09f},
};

SceneObject* TargetNamed(SceneDriver& d, const std::string& name, int layer) {
    for (SceneObject* o : d.world().Objects())
        if (o->Name() == name && o->Layer() == layer && o->ActiveInScene()) return o;
    return nullptr;
}

TEST(DropAreas, EachTargetTakesDropsToTheEdgeOfItsAreaAndNoFurther) {
    std::map<std::string, std::unique_ptr<SceneDriver>> scenes;
    for (const Area& a : Areas) {
        SCOPED_TRACE(std::string(a.scene) + " " + a.target);
        auto& d = scenes[a.scene];
        if (!d) {
            d = std::make_unique<SceneDriver>(a.scene);
            d->Step();
        }
        SceneObject* target = TargetNamed(*d, a.target, a.layer);
        ASSERT_NE(target, nullptr);
        const Vec3 c = target->Position();
        const uint32_t mask = 1u << a.layer;
        auto landsOn = [&](float dx, float dy) -> SceneObject* {
            Collider* hit = d->world().OverlapCircle({c.x + dx, c.y + dy}, DropRadius, mask);
            return hit ? &hit->Object() : nullptr;
        };
        EXPECT_EQ(landsOn(0, 0), target);
        for (float side : {-1.0f, 1.0f}) {
            EXPECT_EQ(landsOn(side * (a.reachX - Step), 0), target) << "x " << side;
            EXPECT_EQ(landsOn(0, side * (a.reachY - Step)), target) << "y " << side;
            EXPECT_NE(landsOn(side * (a.reachX + Step), 0), target) << "x " << side;
            EXPECT_NE(landsOn(0, side * (a.reachY + Step)), target) << "y " << side;
        }
        float cm = std::min(a.reachX, a.reachY) * CmPerUnit;
        std::printf("%s %s: a drop lands within %.2f x %.2f cm of the centre\n", a.scene, a.target,
                    a.reachX * CmPerUnit, a.reachY * CmPerUnit);
        EXPECT_GE(cm, AboutOneAndAHalfCm);
    }
}

// No two targets of a level take the same drop: each target's area ends before its neighbour's begins.
TEST(DropAreas, NeighbouringTargetsDoNotShareADrop) {
    std::map<std::string, std::unique_ptr<SceneDriver>> scenes;
    for (const Area& a : Areas) {
        auto& d = scenes[a.scene];
        if (!d) {
            d = std::make_unique<SceneDriver>(a.scene);
            d->Step();
        }
    }
    for (const Area& a : Areas)
        for (const Area& b : Areas) {
            if (&a == &b || std::string(a.scene) != b.scene) continue;
            SceneDriver& d = *scenes[a.scene];
            Vec3 pa = TargetNamed(d, a.target, a.layer)->Position();
            Vec3 pb = TargetNamed(d, b.target, b.layer)->Position();
            bool apart = std::abs(pa.x - pb.x) >= a.reachX + b.reachX || std::abs(pa.y - pb.y) >= a.reachY + b.reachY;
            EXPECT_TRUE(apart) << a.scene << ": " << a.target << " and " << b.target;
        }
}

}  // namespace
}  // namespace lh::test
