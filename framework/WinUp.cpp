#include "WinUp.h"

#include "SceneObject.h"

namespace lh {

namespace {
constexpr float HopHeight = 1.0f;
constexpr float HopStep = 0.1f;
constexpr double HopWait = 0.02;
}  // namespace

// Steps toward the top and then back until each is reached, even if something else moves the object
// on the way.
Routine WinUp::Win() {
    Vec3 start = Object().Position();
    Vec3 top = start + Vec3{0, HopHeight, 0};
    while (!PositionsEqual(Object().Position(), top)) {
        Object().SetPosition(StepToward(Object().Position(), top, HopStep));
        co_await Wait(HopWait);
    }
    while (!PositionsEqual(Object().Position(), start)) {
        Object().SetPosition(StepToward(Object().Position(), start, HopStep));
        co_await Wait(HopWait);
    }
}

}  // namespace lh
