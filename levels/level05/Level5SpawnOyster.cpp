#include "Level5SpawnOyster.h"

#include "Level5Global.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/Spawning.h"

namespace lh {

namespace {
constexpr double StageWait = 0.4;
constexpr float FigureDepth = -0.25f;  // in front of the oyster
}  // namespace

void Level5SpawnOyster::OnStart() {
    _SpriteDrawer = Object().Get<SpriteRenderer>();
    StartRoutine(StartStage());
}

// The queue is set by the controller's start step, which has run by the time the first wait is over.
Routine Level5SpawnOyster::StartStage() {
    co_await Wait(StageWait);
    ShowStage(Level5Global::HalfOpen);
    co_await Wait(StageWait);
    Offer();
}

Routine Level5SpawnOyster::ChangeStage() {
    ShowStage(Level5Global::HalfOpen);
    co_await Wait(StageWait);
    ShowStage(Level5Global::Closed);
    co_await Wait(StageWait);
    if (Level5Global::NewColarFigures.Empty()) co_return;
    ShowStage(Level5Global::HalfOpen);
    co_await Wait(StageWait);
    Offer();
}

// Two oysters may both have seen the last figure before either took it; the one that comes second
// finds the queue empty, offers nothing and closes again, as an oyster with nothing left does.
void Level5SpawnOyster::Offer() {
    List<ObjectRef>& queue = Level5Global::NewColarFigures;
    if (queue.Empty()) {
        ShowStage(Level5Global::Closed);
        return;
    }
    ShowStage(Level5Global::Open);
    Vec3 at = Object().Position();
    SceneObject& figure = CloneNamed(*queue[0], {at.x, at.y, FigureDepth}, queue[0]->Rotation(), &Object());
    ReadyFigure = &figure;
    Level5Global::ReadyFigures.Add(&figure);
    queue.RemoveAt(0);
}

void Level5SpawnOyster::ShowStage(int stage) {
    SpriteRenderer* picture = _SpriteDrawer.Get();
    const std::vector<SpriteId>& stages = Level5Global::NewStageOyster;
    if (picture && stage < static_cast<int>(stages.size())) picture->sprite = stages[static_cast<size_t>(stage)];
}

}  // namespace lh
