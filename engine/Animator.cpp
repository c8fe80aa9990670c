/*
 * Plays keyed animation states on a scene object. Play picks a state by name and restarts its
 * clock, OnFrame advances that clock, and Apply writes the pose for the elapsed time. Scale,
 * offset and rotation are applied on top of a base pose captured once, so a tracked property set
 * elsewhere is overwritten at the next applied frame.
 */
#include "Animator.h"

#include <cmath>

#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"

namespace lh {

namespace {
// Blends linearly between the two keys around t and holds the end values outside them. Keys must
// be non-empty and in time order: with x = 10 at 0 s and x = 20 at 2 s, t = 0.5 gives 12.5.
Vec3 Sample(const std::vector<AnimationKey>& keys, float t) {
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time, u = span > 0 ? (t - a.time) / span : 1;
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}
}  // namespace

void Animator::OnStart() {
    if (!state.empty()) Play(state);
}

void Animator::Play(const std::string& name) {
    for (auto& s : states) {
        if (s.name == name) {
            // Only the first Play captures the base; capturing again in mid-animation would take
            // an animated pose for it and let the object drift.
            if (!haveBase) CaptureBase();
            // This points into the states vector, so the vector must not be resized or reassigned
            // while a state is current.
            current = &s;
            state = name;
            elapsed = 0;
            finished = false;
            if (enabled) Apply();
            return;
        }
    }
    // A wrong name is a mistake in the calling code: said once, then ignored.
    if (!warnedUnknownState) GetWorld().Log("animation state \"" + name + "\" is not on " + Object().Name());
    warnedUnknownState = true;
}

void Animator::CaptureBase() {
    baseScale = Object().LocalScale();
    basePosition = Object().LocalPosition();
    baseRotation = Object().LocalRotation();
    haveBase = true;
}

void Animator::OnFrame() {
    if (!enabled || !current || finished) return;
    elapsed += static_cast<float>(GetWorld().DeltaTime());
    if (elapsed >= current->duration) {
        if (current->loop && current->duration > 0) {
            // Keeps the overshoot so that the loop holds its rhythm: 0.51 s into a 0.5 s state
            // becomes 0.01 s.
            elapsed = std::fmod(elapsed, current->duration);
        } else {
            // Stops exactly at the end, so the Apply below still shows the final pose once.
            elapsed = current->duration;
            finished = true;
        }
    }
    Apply();
}

void Animator::Apply() {
    const AnimationState& s = *current;
    SceneObject& o = Object();
    if (!s.frames.empty()) {
        size_t n = s.frames.size();
        // With 4 frames over 1 s, 0.6 s gives frame 2; at the very end the index equals n, hence
        // the clamp below.
        size_t i = s.duration > 0 ? static_cast<size_t>(elapsed / s.duration * static_cast<float>(n)) : 0;
        if (auto* r = o.Get<SpriteRenderer>()) r->sprite = s.frames[i < n ? i : n - 1];
    }
    if (!s.scale.empty()) o.SetLocalScale(Scale(baseScale, Sample(s.scale, elapsed)));
    if (!s.offset.empty()) o.SetLocalPosition(basePosition + Sample(s.offset, elapsed));
    if (!s.rotation.empty()) o.SetLocalRotation(baseRotation * Quat::AroundZ(Sample(s.rotation, elapsed).z));
}

}  // namespace lh
