#include "Component.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

World& Component::GetWorld() const { return owner->GetWorld(); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

void RoutineHandle::Stop() {
    if (world) world->StopRoutine(id);
}

bool RoutineHandle::Running() const { return world && world->RoutineRunning(id); }

// The wake time lives on the started routine of the chain, which is what the world looks at.
void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = *h.promise().root;
    p.wakeTime = p.world->Time() + seconds;
    p.wakeFrame = p.world->FrameNumber() + 1;
}

SceneObject* ResolveObject(const World* world, ObjectId id) { return world->ResolveId(id); }

Component* ResolveComponent(const World* world, ObjectId id, uint32_t slot) {
    SceneObject* o = world->ResolveId(id);
    return o ? o->ComponentAt(slot) : nullptr;
}

}  // namespace lh
