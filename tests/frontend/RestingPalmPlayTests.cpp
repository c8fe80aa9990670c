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

// Feeds touch events to an SdlInput and steps the level with what it makes of them.
struct Hands {
    LevelDriver l{Shape};
    SdlInput input;
    Hands() { input.SetGeometry(1920, 1080, 1920, 1080); }

    void Finger(Uint32 type, SDL_FingerID finger, Vec3 world) {
        Vec2 p = l.d.camera().WorldToScreen(world);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / 1920.0f;
        e.tfinger.y = p.y / 1080.0f;
        input.Handle(e);
    }
    void Step() { l.d.world().Step(SceneDriver::Frame, input.TakeFrame()); }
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

}  // namespace
}  // namespace lh::test
