// What a child presses and where a child puts things, on a 6.5-inch 2400 x 1080 phone and a 10-inch
// 2048 x 1536 tablet: each press target and place at least 1 cm across on the phone and 2 cm on the
// tablet, and neighbouring press targets at least 0.3 cm apart on the phone, so a small finger finds
// them and does not hit the neighbour. Colliders may be larger than their pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SceneDriver.h"
#include "TouchTargets.h"
#include "framework/TapItem.h"

namespace lh::test {
namespace {

struct Screen {
    const char* name;
    int width, height;
    float heightCm;  // the screen's height: the camera's 10 world units
};
// 10 inches at 4:3 is 6 inches high; 6.5 inches at 2400 x 1080 is 6.5 * 1080 / 2632 inches high.
const Screen Tablet{"tablet", 2048, 1536, 15.24f};
const Screen Phone{"phone", 2400, 1080, 6.774f};

constexpr float PhoneLeastCm = 1.0f, TabletLeastCm = 2.0f, PhoneGapCm = 0.3f;

struct Scene {
    const char* name;
    int itemLayer, targetLayer;  // -1: a tap level, whose press targets carry a TapItem
    double settle;               // seconds until every press target is out and still
    // Level 11's 32 chests stand eight abreast at a pitch of 1.5 by 1.45 units, all a 4:3 tablet's width
    // holds: on the phone they can be 1 cm or 0.3 cm apart, not both, and on the tablet 2 cm or 0.3 cm
    // apart. They keep what they have.
    float phoneLeastCm = PhoneLeastCm, phoneGapCm = PhoneGapCm, tabletLeastCm = TabletLeastCm;
};
const Scene Scenes[] = {
    {"Level1Shadow", 13, 9, 5},
    {"Level2Boat", 13, 9, 5},
    {"Level3Shapes", 13, 9, 6},
    {"Level4Animals", 13, 10, 5},
    {"Level5Chest", 13, 9, 3},
    {"Level6Chest", 7, 6, 5},
    {"Level7Logics", 13, 9, 5},
    {"Level8Puzzle", 13, 9, 7},
    {"Level9", 13, 9, 5},
    {"Level10", 13, 9, 5},
    {"Level11", -1, -1, 8, 0.8f, 0.13f, 1.8f},
    {"Level12", -1, -1, 4},
};

struct Target {
    std::string name;
    TargetBox box;
};

float Width(const TargetBox& b) {
    return b.right - b.left;
}
float Height(const TargetBox& b) {
    return b.top - b.bottom;
}
// The gap between two boxes: 0 when they touch or overlap.
float Gap(const TargetBox& a, const TargetBox& b) {
    float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    float dy = std::max({0.0f, b.bottom - a.top, a.bottom - b.top});
    return std::max(dx, dy);
}

std::vector<Target> Collect(SceneDriver& d, int layer, bool taps) {
    std::vector<Target> out;
    for (SceneObject* o : d.world().Objects()) {
        if (!o->ActiveInScene()) continue;
        Collider* c = o->Get<Collider>();
        if (!c || !c->enabled) continue;
        bool wanted = taps ? o->Get<TapItem>() != nullptr : o->Layer() == layer;
        if (wanted) out.push_back({o->Name(), BoxOf(*o)});
    }
    return out;
}

// Places may touch or overlap (a puzzle's places do): of the places under a drop, the one that takes the
// item wins. Press targets may not, since a tap lifts the one it finds.
TEST(PhoneTargets, PressTargetsAndPlacesAreBigEnoughAndPressTargetsApart) {
    for (const Scene& s : Scenes) {
        for (const Screen* screen : {&Tablet, &Phone}) {
            SceneDriver d(s.name, {.width = screen->width, .height = screen->height});
            d.RunSeconds(s.settle);
            const float cm = screen->heightCm / 10.0f;
            bool taps = s.itemLayer < 0;
            for (int kind = 0; kind < (taps ? 1 : 2); ++kind) {
                auto targets = Collect(d, kind == 0 ? s.itemLayer : s.targetLayer, taps);
                float least = 1e9f, gap = 1e9f;
                std::string leastName, gapNames;
                for (size_t i = 0; i < targets.size(); ++i) {
                    float m = std::min(Width(targets[i].box), Height(targets[i].box));
                    if (m < least) {
                        least = m;
                        leastName = targets[i].name;
                    }
                    for (size_t j = i + 1; j < targets.size(); ++j) {
                        float g = Gap(targets[i].box, targets[j].box);
                        if (g < gap) {
                            gap = g;
                            gapNames = targets[i].name + " and " + targets[j].name;
                        }
                    }
                }
                SCOPED_TRACE(std::string(s.name) + " on the " + screen->name + (kind == 0 ? ", presses" : ", places"));
                ASSERT_FALSE(targets.empty());
                std::printf("%-14s %-6s %-6s %2zu: the least %.2f cm (%s)", s.name, screen->name,
                            kind == 0 ? "press" : "place", targets.size(), least * cm, leastName.c_str());
                if (targets.size() > 1) std::printf(", the nearest %.2f cm apart (%s)", gap * cm, gapNames.c_str());
                std::printf("\n");
                bool phone = screen == &Phone;
                EXPECT_GE(least * cm, phone ? s.phoneLeastCm : s.tabletLeastCm) << leastName;
                if (kind == 0 && phone && targets.size() > 1) {
                    EXPECT_GE(gap * cm, s.phoneGapCm) << gapNames;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lh::test
