// Wrists rest on the bottom corners of a tablet: the pictures a child drags and the places they go to
// stay out of the bottom 12% of the screen's height in its outer fifths, on a 4:3 and a 16:9 screen.

#include <gtest/gtest.h>

#include <string>

#include "SceneDriver.h"
#include "SpriteRenderer.h"

namespace lh::test {
namespace {

constexpr float CornerHeight = 0.12f;  // of the screen's height, from the bottom
constexpr float CornerWidth = 0.2f;    // of the screen's width, from either side
// Long enough for every item's slide-in to end.
constexpr double SettleSeconds = 5.0;

struct Screen {
    int width, height;
};

struct Scene {
    const char* name;
    int itemLayer, targetLayer;
};

TEST(WristCorners, PlayPicturesStayOutOfTheBottomCorners) {
    const Scene scenes[] = {{"Level1Shadow", 13, 9}, {"Level2Boat", 13, 9}, {"Level9", 13, 9},
                            {"Level3Shapes", 13, 9}, {"Level4Animals", 13, 10}, {"Level6Chest", 7, 6},
                            {"Level10", 13, 9},       {"Level5Chest", 13, 9},   {"Level7Logics", 13, 9},
                            {"Level8Puzzle", 13, 9}};
    for (Screen screen : {Screen{2048, 1536}, Screen{1920, 1080}}) {
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(std::string(scene.name) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            SceneDriver d(scene.name, {.width = screen.width, .height = screen.height});
            d.RunSeconds(SettleSeconds);
            const float halfHeight = 5.0f;
            const float halfWidth = halfHeight * static_cast<float>(screen.width) / static_cast<float>(screen.height);
            const float cornerTop = -halfHeight + CornerHeight * 2 * halfHeight;
            const float cornerInner = halfWidth - CornerWidth * 2 * halfWidth;
            for (SceneObject* o : d.world().Objects()) {
                if (!o->ActiveInScene() || (o->Layer() != scene.itemLayer && o->Layer() != scene.targetLayer)) continue;
                const SpriteRenderer* sprite = o->Get<SpriteRenderer>();
                if (!sprite || !sprite->visible) continue;
                const SpriteInfo& info = d.world().Sprites().Info(sprite->sprite);
                Vec3 p = o->Position(), s = o->WorldScale();
                float bottom = p.y - info.Height() * s.y / 2;
                float left = p.x - info.Width() * s.x / 2, right = p.x + info.Width() * s.x / 2;
                bool inCorner = bottom < cornerTop && (left < -cornerInner || right > cornerInner);
                EXPECT_FALSE(inCorner) << o->Name() << " reaches down to " << bottom << " at x " << left << ".."
                                       << right;
            }
        }
    }
}

}  // namespace
}  // namespace lh::test
