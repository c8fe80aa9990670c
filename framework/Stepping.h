#pragma once
// Motion made of fixed steps separated by waits: an object steps toward a point (in space, or within a
// plane at a given depth) or its local scale steps toward a scale, never overshooting, until it is there
// by position equality. Speeds are per step, not per second: a wait shorter than a frame lasts a frame.
//
// The routines are for `co_await` inside a level's own routine (or for StartRoutine); each one tests
// before it steps and waits after each step, so `co_await MoveTo(animal, Center, 0.1f, 0.01)` takes
// exactly the frames of the loop "until the animal is at Center: step it by 0.1, wait 0.01 s", and the
// caller goes on in the step in which the object arrives. A routine ends early when its object (or the
// object it follows) is destroyed.

#include "Math.h"
#include "Ref.h"
#include "Routine.h"

namespace lh {

class SceneObject;

// `from` stepped toward `to` by at most `maxStep` in x and y, at depth `depth`; lands on (to.x, to.y)
// when it is that close. World units.
Vec3 StepTowardInPlane(Vec3 from, Vec3 to, float maxStep, float depth);

// One step of the object's world position toward `target` by at most `step` world units. False, and no
// step, when the object is already there (position equality).
bool MoveStep(SceneObject& object, Vec3 target, float step);
// One step of the object's x and y toward the target's, by at most `step`, putting the object at depth
// `depth`. False, and no step, when the object's whole position already equals `target`.
bool MoveInPlaneStep(SceneObject& object, Vec3 target, float step, float depth);
// One step of the object's local x and y scale toward the target's, by at most `step`, with the z scale
// set to `zScale`. False, and no step, when all three factors already equal `target`'s.
bool ScaleInPlaneStep(SceneObject& object, Vec3 target, float step, float zScale);

// Steps the object toward the world point `target` by `step` every `wait` seconds until it is there.
Routine MoveTo(ObjectRef object, Vec3 target, float step, double wait);
// The same toward another object, whose position is read again before every step, so a target that
// moves is followed.
Routine MoveTo(ObjectRef object, ObjectRef target, float step, double wait);
// Steps the object's x and y toward `target` at depth `depth` (the plane z = depth) by `step` every
// `wait` seconds until its whole position equals `target`; a target at another depth is never reached.
Routine MoveInPlane(ObjectRef object, Vec3 target, float step, double wait, float depth);
// The same toward another object's position, read again before every step.
Routine MoveInPlane(ObjectRef object, ObjectRef target, float step, double wait, float depth);
// Steps the object's local x and y scale toward `target` with z scale `zScale` by `step` every `wait`
// seconds until all three factors equal `target`'s; a target whose z is not `zScale` is never reached.
Routine ScaleInPlane(ObjectRef object, Vec3 target, float step, double wait, float zScale);

}  // namespace lh
