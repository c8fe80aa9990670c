#include "WinUp.h"

#include "SceneObject.h"
#include "Stepping.h"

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
    co_await MoveTo(&Object(), top, HopStep, HopWait);
    co_await MoveTo(&Object(), start, HopStep, HopWait);
}

}  // namespace lh
