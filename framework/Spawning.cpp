/*
 * Clones objects under their original's name; effects are first looked up by name in the world,
 * and both SpawnEffect forms end in CloneNamed.
 */
#include "Spawning.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

SceneObject& CloneNamed(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject& clone = *original.GetWorld().Clone(original, position, rotation, parent);
    clone.SetName(original.Name());
    return clone;
}

SceneObject* SpawnEffect(World& world, const std::string& name, Vec3 at, Quat rotation) {
    SceneObject* effect = world.Template(name);
    if (!effect) {
        world.Log("no particle effect \"" + name + "\" in the store");
        return nullptr;
    }
    return &CloneNamed(*effect, at, rotation);
}

SceneObject* SpawnEffect(World& world, const std::string& name, Vec3 at) {
    SceneObject* effect = world.Template(name);
    // For a missing template the rotation is only a filler: the call looks the name up again, logs
    // it and returns null.
    return SpawnEffect(world, name, at, effect ? effect->Rotation() : Quat{});
}

}  // namespace lh
