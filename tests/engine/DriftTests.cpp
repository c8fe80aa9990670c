// Drift: steady motion with a sideways sway that comes back to where it began after each whole period,
// also for a copy made mid-sway and after the period is changed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Drift.h"
#include "EngineRig.h"

namespace lh::test {
namespace {

constexpr float Amplitude = 1.0f;

// Steps `frames` frames and checks every step of each object's sway: never a jump beyond the sway's
// steepest slope. Returns how far each one ends from where it was.
std::vector<float> SwayFor(EngineRig& rig, const std::vector<SceneObject*>& objects, int frames, float period) {
    const float steepest = Amplitude * 6.2831853f / period * static_cast<float>(EngineRig::Frame);
    std::vector<float> start, x;
    for (SceneObject* o : objects) start.push_back(o->Position().x);
    x = start;
    for (int i = 0; i < frames; ++i) {
        rig.Step();
        for (size_t k = 0; k < objects.size(); ++k) {
            float next = objects[k]->Position().x;
            EXPECT_LE(std::abs(next - x[k]), steepest * 1.01f) << "frame " << i << ", object " << k;
            x[k] = next;
        }
    }
    for (size_t k = 0; k < objects.size(); ++k) x[k] -= start[k];
    return x;
}

TEST(Drift, SwaysBackToWhereItWasEachPeriodAlsoAsACopyAndAfterThePeriodChanges) {
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    Drift* drift = rig.Spawn<Drift>("Bubble", {2, 0, 0});
    drift->velocity = {0, 0};
    drift->swayAmplitude = Amplitude;
    drift->swayPeriod = 2;
    SceneObject& bubble = drift->Object();
    rig.Step(30);  // well into its sway
    EXPECT_GT(std::abs(bubble.Position().x - 2.0f), 0.01f) << "it sways";

    // A copy starts a sway of its own where it is put, whatever the original's was.
    SceneObject* copy = w.Clone(bubble, {-2, 0, 0}, Quat{});
    for (float moved : SwayFor(rig, {&bubble, copy}, 120, 2)) EXPECT_NEAR(moved, 0, 1e-3f) << "two seconds on";

    drift->swayPeriod = 4;
    EXPECT_NEAR(SwayFor(rig, {&bubble}, 240, 4)[0], 0, 1e-3f) << "four seconds after the period changed";
}

}  // namespace
}  // namespace lh::test
