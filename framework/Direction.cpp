#include "Direction.h"

namespace lh {

SoundId Direction::SoundStatic;
Vec3 Direction::directionStatic;
ObjectRef Direction::BGBlackStatic;

// Creation steps all run before any start step, so every item of the scene, and every item cloned
// later, reads this scene's offset.
void Direction::OnCreate() {
    directionStatic = direction;
    SoundStatic = Sound;
    BGBlackStatic = BGBlack;
}

}  // namespace lh
