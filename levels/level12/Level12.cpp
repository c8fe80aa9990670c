#include "Level12.h"

#include "Animator.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level12::AllTargetStatic;
List<ObjectRef> Level12::AllItemStatic;
int Level12::count = 0;
int Level12::WaitHint = 0;

namespace {
constexpr double Opening = 5.5;

void PlayState(const ObjectRef& target, const char* state) {
    if (SceneObject* o = target.Get())
        if (auto* animator = o->Get<Animator>()) animator->Play(state);
}
}  // namespace

Level12::Level12() : HintController({.level = Definition, .waitHint = WaitHint, .firstWait = Opening}) {}

// The previous visit's target list would be read during the opening otherwise, and its objects are
// gone: until the opening ends this visit's presses find no target at all.
void Level12::OnStart() {
    AllItemStatic = AllItem;
    count = 0;
    AllTargetStatic = List<ObjectRef>();
    WinBobbles::Victory = Targets;
    ShufflePass(AllTarget, AllTarget.Count() - 1, GetWorld().Rng());
    Invoke(&Level12::StartGame, Opening);
    StartRoutine(StartHint());
}

void Level12::StartGame() {
    if (SceneObject* opening = Target.Get())
        if (auto* animator = opening->Get<Animator>()) animator->enabled = false;
    AllTargetStatic = AllTarget;
    PlayState(AllTargetStatic[0], "Scale");
}

void Level12::nextFigure() {
    if (!CalledTarget()) return;
    PlayState(AllTargetStatic[count], "Empty");
    count += 1;
    if (count < AllTargetStatic.Count()) PlayState(AllTargetStatic[count], "Scale");
}

SceneObject* Level12::CalledTarget() {
    if (count < 0 || count >= AllTargetStatic.Count()) return nullptr;
    return AllTargetStatic[count].Get();
}

// Points at the figure to tap, from wherever the finger rests. After the last landing there is no
// called target, and the hint shows nothing.
Routine Level12::Hint() {
    if (WinBobbles::Victory < 1) co_return;
    SceneObject* called = CalledTarget();
    if (!called) co_return;
    for (const ObjectRef& figure : AllItem) {
        if (figure && figure->Name() == called->Name()) {
            EndPosition = figure->Position();
            break;
        }
    }
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
