/*
 * Each routine repeats one of the single-step functions, which compares the object with its
 * target, and either reports false when they are equal or takes one step and reports true. The
 * routine waits only after a true. Object references are resolved anew on each pass, because an
 * object can be destroyed during a wait.
 */
#include "Stepping.h"

#include "SceneObject.h"

namespace lh {

Vec3 StepTowardInPlane(Vec3 from, Vec3 to, float maxStep, float depth) {
    // Both depths are zeroed so that z uses up none of maxStep: from (0, 0, 5) toward (3, 4, 0)
    // with maxStep 1 gives x 0.6 and y 0.8.
    Vec3 next = StepToward({from.x, from.y, 0}, {to.x, to.y, 0}, maxStep);
    return {next.x, next.y, depth};
}

bool MoveStep(SceneObject& object, Vec3 target, float step) {
    Vec3 at = object.Position();
    if (PositionsEqual(at, target)) return false;
    object.SetPosition(StepToward(at, target, step));
    return true;
}

bool MoveInPlaneStep(SceneObject& object, Vec3 target, float step, float depth) {
    Vec3 at = object.Position();
    // The test includes z, so an object at the right x and y but another depth still takes a step,
    // which sets its depth.
    if (PositionsEqual(at, target)) return false;
    object.SetPosition(StepTowardInPlane(at, target, step, depth));
    return true;
}

bool ScaleInPlaneStep(SceneObject& object, Vec3 target, float step, float zScale) {
    Vec3 scale = object.LocalScale();
    if (PositionsEqual(scale, target)) return false;
    // The z scale jumps to zScale in the first step, while x and y approach gradually.
    object.SetLocalScale(StepTowardInPlane(scale, target, step, zScale));
    return true;
}

Routine MoveTo(ObjectRef object, Vec3 target, float step, double wait) {
    while (SceneObject* o = object.Get()) {
        if (!MoveStep(*o, target, step)) co_return;
        co_await Wait(wait);
    }
}

Routine MoveTo(ObjectRef object, ObjectRef target, float step, double wait) {
    while (object && target) {
        if (!MoveStep(*object, target->Position(), step)) co_return;
        co_await Wait(wait);
    }
}

Routine MoveInPlane(ObjectRef object, Vec3 target, float step, double wait, float depth) {
    while (SceneObject* o = object.Get()) {
        if (!MoveInPlaneStep(*o, target, step, depth)) co_return;
        co_await Wait(wait);
    }
}

Routine MoveInPlane(ObjectRef object, ObjectRef target, float step, double wait, float depth) {
    while (object && target) {
        if (!MoveInPlaneStep(*object, target->Position(), step, depth)) co_return;
        co_await Wait(wait);
    }
}

Routine ScaleInPlane(ObjectRef object, Vec3 target, float step, double wait, float zScale) {
    while (SceneObject* o = object.Get()) {
        if (!ScaleInPlaneStep(*o, target, step, zScale)) co_return;
        co_await Wait(wait);
    }
}

}  // namespace lh
