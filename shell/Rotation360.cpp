#include "Rotation360.h"

#include "SceneObject.h"

namespace lh {

namespace {
// A small turn after each short wait. The wait never lasts less than a frame, so the speed follows the
// frame rate: at most 5 degrees a second, 3 at 60 frames a second, where a wait takes two frames.
constexpr double TurnWaitSeconds = 0.02;
constexpr float TurnDegrees = -0.1f;
}  // namespace

void Rotation360::OnStart() {
    StartRoutine(Spin());
}

Routine Rotation360::Spin() {
    for (;;) {
        co_await Wait(TurnWaitSeconds);
        Object().SetRotation(Quat::AroundZ(TurnDegrees) * Object().Rotation());
    }
}

}  // namespace lh
