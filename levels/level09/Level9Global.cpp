#include "Level9Global.h"

#include "Level9Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level9Global::AllItemStatic;
List<ObjectRef> Level9Global::AllCollected;
int Level9Global::touch = 0;
int Level9Global::WaitHint = 0;
ObjectRef Level9Global::_level9Spawn;

// The idle timer runs until the scene is left; a hint after the win shows nothing.
Level9Global::Level9Global() : HintController({.level = Definition, .waitHint = WaitHint}) {}

void Level9Global::OnCreate() {
    // Unlike most levels, every index can be drawn in the shuffle.
    StartQueue(AllItem, AllItemStatic, ShuffleDraws::Every, GetWorld().Rng());
    AllCollected = List<ObjectRef>();
    touch = 0;
    Center = {};
    EndTarget = {};
}

void Level9Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) Stop = 1;
}

// Leads the first item still in a slot, in slot order, to the place of its kind. The item may be held
// or still sliding in; the finger starts where it is, at its depth. Without such an item, or without a
// place of its kind, the finger keeps the last run's start or end point.
Routine Level9Global::Hint() {
    if (WinBobbles::Victory <= 0) co_return;
    if (SceneObject* item = FirstActive(Object().Get<Level9Spawn>()->SpawnPosition)) {
        StartPosition = item->Position();
        if (SceneObject* place = Definition.TargetOf(*item, AllEmpty)) EndPosition = place->Position();
    }
    PutFinger(StartPosition);
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
