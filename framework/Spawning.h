#pragma once
// Putting new objects into the scene the way the levels do: clones that bear exactly their template's
// name (names are the match keys of drops, taps and hints), and particle effects from the store.

#include <string>

#include "Math.h"

namespace lh {

class SceneObject;
class World;

// Clones `original` (a template from the store, or any object) with its children at the world position
// `position` and world rotation `rotation`, under `parent` when given, and gives the clone exactly the
// original's name. The clone's creation and activation steps have run when it returns; it lives until
// its scene is unloaded or it is destroyed.
SceneObject& CloneNamed(const SceneObject& original, Vec3 position, Quat rotation = {}, SceneObject* parent = nullptr);

// Plays the particle effect `name` from the store: a clone of it at the world point `at` with the world
// rotation `rotation`; the effect removes itself when its burst is over. A name the store lacks is
// logged and nothing plays (nullptr).
SceneObject* SpawnEffect(World& world, const std::string& name, Vec3 at, Quat rotation);
// The same with the effect template's own rotation.
SceneObject* SpawnEffect(World& world, const std::string& name, Vec3 at);

}  // namespace lh
