#pragma once
// The per-scene registry: publishes the scene's slide-in offset, click sound and dark background to every
// other component through statics. Each level scene holds exactly one.

#include "Assets.h"
#include "Component.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class Direction : public Component {
public:
    Vec3 direction;  // offset from an item's home to where it is first shown
    SoundId Sound;   // the scene's click
    static SoundId SoundStatic;
    static Vec3 directionStatic;
    ObjectRef BGBlack;  // the dark background, inactive until the victory show
    static ObjectRef BGBlackStatic;

    void OnCreate() override;
};

}  // namespace lh
