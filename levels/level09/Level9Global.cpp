#include "Level9Global.h"

#include <string>

#include "Level9Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level9Global::AllItemStatic;
List<ObjectRef> Level9Global::AllCollected;
int Level9Global::touch = 0;
int Level9Global::WaitHint = 0;
ObjectRef Level9Global::_level9Spawn;

namespace {
// The tag looked for when no item waits: no place carries it, so the finger keeps its last end point.
const std::string NoTag = " ";
}  // namespace

// The idle timer runs until the scene is left; a hint after the win shows nothing.
Level9Global::Level9Global() : HintController(WaitHint, {}) {}

void Level9Global::OnCreate() {
    // Unlike most levels, the draw is bounded by the count itself, so every index can be drawn.
    ShufflePass(AllItem, AllItem.Count(), GetWorld().Rng());
    AllItemStatic = AllItem;
    WinBobbles::Victory = AllItem.Count();
    AllCollected = List<ObjectRef>();
    touch = 0;
    Center = {};
    EndTarget = {};
}

void Level9Global::OnStart() {
    StartRoutine(StartHint());
}

void Level9Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) Stop = 1;
}

// Leads the first item still in a slot, in slot order, to the place of its kind. The item may be held
// or still sliding in; the finger starts where it is, at its depth.
Routine Level9Global::Hint() {
    if (WinBobbles::Victory <= 0) co_return;
    std::string tag = NoTag;
    for (const ObjectRef& slot : Object().Get<Level9Spawn>()->SpawnPosition) {
        if (SceneObject* item = slot.Get(); item && item->ActiveInScene()) {
            StartPosition = item->Position();
            tag = item->Tag();
            break;
        }
    }
    for (const ObjectRef& place : AllEmpty) {
        if (place && place->Tag() == tag) {
            EndPosition = place->Position();
            break;
        }
    }
    if (SceneObject* finger = Finger.Get()) finger->SetPosition(StartPosition);
    while (FingerStep(EndPosition)) co_await Wait(FingerWait);
}

}  // namespace lh
