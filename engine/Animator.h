#pragma once
// An animation player: named states authored in the scene or template, each a set of tracks (local
// scale, z rotation, position offset, sprite frames), looping or not. It can be switched on and off and
// told to play a state by name.

#include <string>
#include <vector>

#include "Assets.h"
#include "Component.h"
#include "Math.h"

namespace lh {

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

struct AnimationState {
    std::string name;
    float duration = 1;
    bool loop = true;
    std::vector<SpriteId> frames;  // shown one after another over the duration
    std::vector<AnimationKey> scale, offset, rotation;  // rotation keys use value.z, in degrees
};

class Animator : public Component {
public:
    bool enabled = true;
    std::vector<AnimationState> states;
    std::string state;  // the state that plays; the authored one plays from the start

    void OnStart() override;
    void OnFrame() override;
    // Plays the named state from its beginning; an unknown name is logged once and ignored.
    void Play(const std::string& name);
    bool Playing() const { return current != nullptr && !finished; }
    const AnimationState* Current() const { return current; }

private:
    void CaptureBase();
    void Apply();
    const AnimationState* current = nullptr;
    float elapsed = 0;
    bool finished = false;
    bool haveBase = false;
    bool warnedUnknownState = false;
    Vec3 baseScale, basePosition;
    Quat baseRotation;
};

}  // namespace lh
