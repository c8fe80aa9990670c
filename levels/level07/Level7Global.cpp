#include "Level7Global.h"

#include "Level7Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr double TaskPoll = 0.5;
constexpr double PauseAfterTask = 2.0;
constexpr float FingerDepth = -1.0f;
}  // namespace

List<ObjectRef> Level7Global::AllItemStatic;
List<ObjectRef> Level7Global::AllCollected;
int Level7Global::WaitHint = 0;
int Level7Global::NextFigure = 0;

// Each new task raises the idle flag itself, as it is built, so the loop does not.
Level7Global::Level7Global()
    : RoundController({.level = Definition, .waitHint = WaitHint},
                      {.poll = TaskPoll, .pause = PauseAfterTask, .raiseAfterPause = false}) {}

void Level7Global::OnCreate() {
    // The five tasks together are the level's one move.
    WinBobbles::Victory = 1;
    // A visit left during the pause after an answer must not solve the next visit's first task.
    NextFigure = 0;
    AllItemStatic = AllItem;
    AllCollected = List<ObjectRef>();
}

// The first task is built before this start step returns.
void Level7Global::OnStart() {
    if (SceneObject* fifth = Object().Get<Level7Spawn>()->TargetPosition[Level7Spawn::Fifth].Get())
        EndPosition = fifth->Position();
    StartIdleTimer();
    StartRoutine(PlayRounds());
}

void Level7Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) Stop = 1;
}

void Level7Global::RandomItem() {
    ShufflePass(AllItem, AllItem.Count() - 1, GetWorld().Rng());
    Object().Get<Level7Spawn>()->StartGame();
}

void Level7Global::RoundsDone() {
    Object().Get<Level7Spawn>()->DestroyAll();
    WinBobbles::Victory = 0;
}

// From the item that bears the fifth target's name (even one already dropped, during the pause) to the
// fifth target.
Routine Level7Global::Hint() {
    if (WinBobbles::Victory <= 0) co_return;
    Level7Spawn& spawner = *Object().Get<Level7Spawn>();
    if (SceneObject* fifth = spawner.TargetPosition[Level7Spawn::Fifth].Get()) {
        for (const ObjectRef& item : spawner.SpawnPosition) {
            if (item && item->Name() == fifth->Name()) {
                StartPosition = item->Position();
                break;
            }
        }
    }
    StartPosition.z = FingerDepth;
    EndPosition.z = FingerDepth;
    PutFinger(StartPosition);
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
