// A child's two hands on a real level: SDL touch events through the input layer into level 1.

#include <gtest/gtest.h>

#include "LevelDriver.h"
#include "SdlInput.h"
#include "framework/WinBobbles.h"
#include "levels/level01/Level1Global.h"
#include "levels/level01/Level1Spawn.h"

namespace lh::test {
namespace {

const LevelShape Shape =
    ShapeOf<Level1Global, Level1Spawn>("Level1Shadow", "Level1", &Level1Global::AllEmpty, &Level1Spawn::SpawnPosition);

// Feeds touch events to an SdlInput and steps the level with what it makes of them; after each step
// the input hears whether the game used its press, as in the window.
struct Hands {
    LevelDriver l;
    SdlInput input;
    int width, height;
    explicit Hands(int w = 1920, int h = 1080, float pixelsPerMm = 0)
        : l(Shape, {.width = w, .height = h}), width(w), height(h) {
        input.SetGeometry(w, h, w, h);
        input.SetPixelsPerMm(pixelsPerMm);
    }

    void Finger(Uint32 type, SDL_FingerID finger, Vec3 world) {
        Vec2 p = l.d.camera().WorldToScreen(world);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / static_cast<float>(width);
        e.tfinger.y = p.y / static_cast<float>(height);
        input.Handle(e);
    }
    void Step() {
        l.d.world().Step(SceneDriver::Frame, input.TakeFrame());
        input.PressUsed(l.d.world().PressClaimed());
    }
    // The finger goes down on `from`, slides to `to` over ten steps and lifts there.
    void Drag(SDL_FingerID finger, Vec3 from, Vec3 to) {
        Finger(SDL_FINGERDOWN, finger, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10.0f;
            Finger(SDL_FINGERMOTION, finger, from + (to - from) * t);
            Step();
        }
        Finger(SDL_FINGERUP, finger, to);
        Step();
        Step();
    }
};

TEST(RestingPalm, AnAnimalIsPlacedWithAPalmOnTheScreenBeforeAndAfterTheFinger) {
    const Vec3 wrist{-8.0f, -4.6f, 0};  // the bottom left corner, where a wrist rests
    for (bool palmFirst : {true, false}) {
        SCOPED_TRACE(palmFirst ? "palm, then the reaching finger" : "the finger drags, then a palm lands");
        Hands h;
        h.Step();
        SceneObject* animal = h.l.Slot(0);
        ASSERT_NE(animal, nullptr);
        ASSERT_TRUE(h.l.WaitUntilHome(*animal));
        Vec3 from = animal->Position();
        Vec3 to = h.l.TargetOf(*animal)->Position();
        if (palmFirst) {
            h.Finger(SDL_FINGERDOWN, 1, wrist);
            h.Step();
            h.Drag(2, from, to);
        } else {
            h.Finger(SDL_FINGERDOWN, 2, from);
            h.Step();
            h.Finger(SDL_FINGERMOTION, 2, (from + to) * 0.5f);
            h.Step();
            h.Finger(SDL_FINGERDOWN, 1, wrist);
            h.Step();
            h.Finger(SDL_FINGERMOTION, 1, wrist + Vec3{1, 0, 0});
            h.Finger(SDL_FINGERMOTION, 2, to);
            h.Step();
            h.Finger(SDL_FINGERUP, 2, to);
            h.Step();
        }
        EXPECT_FALSE(animal->ActiveSelf());
        EXPECT_EQ(WinBobbles::Victory, 7);
    }
}

struct Screen {
    const char* name;
    int width, height;
    float pixelsPerMm;  // 10-inch 4:3 tablet: 256 dpi; 6.5-inch 2400 x 1080 phone: 405 dpi
};
const Screen Screens[] = {{"tablet", 2048, 1536, 256.0f / 25.4f}, {"phone", 2400, 1080, 405.0f / 25.4f}};

// A wrist that lands on empty play space and lies still or creeps up to 15 mm, before the reaching finger
// and while it drags, never keeps the finger from placing an animal; the finger's drag starts with its
// first movement.
TEST(RestingPalm, APalmThatPressedNothingNeverBlocksAFingersDragWhereverItCreeps) {
    for (const Screen& screen : Screens) {
        for (float creepMm : {0.0f, 3.0f, 8.0f, 10.0f, 15.0f}) {
            SCOPED_TRACE(std::string(screen.name) + ", the palm creeps " + std::to_string(creepMm) + " mm");
            Hands h(screen.width, screen.height, screen.pixelsPerMm);
            h.Step();
            SceneObject* animal = h.l.Slot(0);
            ASSERT_NE(animal, nullptr);
            ASSERT_TRUE(h.l.WaitUntilHome(*animal));
            const float unitsPerMm = screen.pixelsPerMm * 10.0f / static_cast<float>(screen.height);
            const Vec3 wrist{-4.0f, -4.5f, 0};  // at the bottom edge, below the play pictures
            const Vec3 creep{creepMm * unitsPerMm, creepMm * unitsPerMm * 0.3f, 0};
            Vec3 from = animal->Position();
            Vec3 to = h.l.TargetOf(*animal)->Position();
            h.Finger(SDL_FINGERDOWN, 1, wrist);
            h.Step();
            // It creeps half its way before the finger comes, the rest during the drag.
            for (int i = 1; i <= 5; ++i) {
                h.Finger(SDL_FINGERMOTION, 1, wrist + creep * (0.1f * static_cast<float>(i)));
                h.Step();
            }
            h.Finger(SDL_FINGERDOWN, 2, from);
            h.Step();
            h.Step();
            for (int i = 1; i <= 10; ++i) {
                float t = static_cast<float>(i) / 10.0f;
                h.Finger(SDL_FINGERMOTION, 1, wrist + creep * (0.5f + 0.05f * static_cast<float>(i)));
                h.Finger(SDL_FINGERMOTION, 2, from + (to - from) * t);
                h.Step();
                if (i == 1) {
                    EXPECT_LT((animal->Position() - (from + (to - from) * t)).Length(), 0.01f)
                        << "the animal follows from the first movement";
                }
            }
            h.Finger(SDL_FINGERUP, 2, to);
            h.Step();
            h.Step();
            EXPECT_FALSE(animal->ActiveSelf());
            EXPECT_EQ(WinBobbles::Victory, 7);
        }
    }
}

// A palm that landed on an animal did press something: once it creeps past the slop it drags that animal,
// and a second finger takes nothing from it.
TEST(RestingPalm, APalmOnAnAnimalThatCreepsPastTheSlopDragsIt) {
    const Screen& tablet = Screens[0];
    Hands h(tablet.width, tablet.height, tablet.pixelsPerMm);
    h.Step();
    SceneObject* animal = h.l.Slot(0);
    ASSERT_NE(animal, nullptr);
    ASSERT_TRUE(h.l.WaitUntilHome(*animal));
    const float unitsPerMm = tablet.pixelsPerMm * 10.0f / static_cast<float>(tablet.height);
    Vec3 at = animal->Position();
    h.Finger(SDL_FINGERDOWN, 1, at);
    h.Step();
    h.Finger(SDL_FINGERMOTION, 1, at + Vec3{12 * unitsPerMm, 0, 0});
    h.Step();
    SceneObject* other = h.l.Slot(1);
    ASSERT_NE(other, nullptr);
    h.Finger(SDL_FINGERDOWN, 2, other->Position());
    h.Step();
    h.Finger(SDL_FINGERMOTION, 2, other->Position() + Vec3{2, 0, 0});
    h.Step();
    EXPECT_LT((animal->Position() - (at + Vec3{12 * unitsPerMm, 0, 0})).Length(), 0.01f);
}

}  // namespace
}  // namespace lh::test
