#pragma once
// The base of every component: the steps the engine calls, and the routines and delayed calls a
// component owns.

#include <cstdint>

#include "Ref.h"
#include "Routine.h"

namespace lh {

class SceneObject;
class World;

class Component {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Creation step: once, when the object is first active in the scene (at load, clone or activation).
    virtual void OnCreate() {}
    // Activation step: each time the object becomes active in the scene, after the creation step.
    virtual void OnActivate() {}
    // Called when the object stops being active in the scene; its routines have already ended.
    virtual void OnDeactivate() {}
    // Start step: once, just before the first frame step.
    virtual void OnStart() {}
    // Frame step: every frame while the object is active in the scene. A component without one is noted
    // the first time, and not asked again.
    virtual void OnFrame() { noFrameStep = true; }
    // Press handler: a new press landed on this object's collider (the topmost under the pointer).
    virtual void OnPress() {}
    // Release handler: the pointer went up after a press on this object.
    virtual void OnRelease() {}

    SceneObject& Object() const { return *owner; }
    World& GetWorld() const;

    // Runs the routine's first step at once and keeps it running, owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    // Ends every routine this component started.
    void StopAllRoutines();

    // Calls `method` once, `seconds` from now: a routine that waits and calls, with routine ownership.
    template <class T>
    RoutineHandle Invoke(void (T::*method)(), double seconds) {
        return StartRoutine(DelayedCall(static_cast<T*>(this), method, seconds));
    }

    bool Started() const { return started; }
    uint32_t SlotIndex() const { return slot; }
    bool Removed() const { return removed; }

private:
    template <class T>
    static Routine DelayedCall(T* self, void (T::*method)(), double seconds) {
        co_await Wait(seconds);
        (self->*method)();
    }

    friend class SceneObject;
    friend class World;
    SceneObject* owner = nullptr;
    uint32_t slot = 0;
    uint64_t order = 0;
    bool created = false;
    bool started = false;
    bool startQueued = false;
    bool removed = false;
    bool noFrameStep = false;
};

}  // namespace lh
