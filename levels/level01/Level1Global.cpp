/*
 * Prepares level 1's shuffled queue at creation and plays the idle hint, which reads the spawner's
 * slots to choose an animal.
 */
#include "Level1Global.h"

#include "Level1Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"

namespace lh {

List<ObjectRef> Level1Global::AllAimalsStatic;
int Level1Global::WaitHint = 0;
ObjectRef Level1Global::Level1Spawn;

Level1Global::Level1Global() : HintController({.level = Definition, .waitHint = WaitHint, .endsWhenWon = true}) {}

void Level1Global::OnCreate() {
    StartQueue(AllAnimals, AllAimalsStatic, ShuffleDraws::AllButLast, GetWorld().Rng());
}

// Shows the first animal still standing in a slot, in slot order, moving onto its shadow.
Routine Level1Global::Hint() {
    Vec3 start = ParkPosition();
    Vec3 end = ParkPosition();
    check = 0;
    // The static member Level1Spawn hides the class of that name in here, so the type needs its
    // lh:: prefix.
    if (SceneObject* animal = FirstActive(Object().Get<lh::Level1Spawn>()->SpawnPosition)) {
        start = animal->Position();
        check = 1;
        if (SceneObject* shadow = Definition.TargetOf(*animal, AllEmpty)) {
            end = shadow->Position();
            check = 2;
        }
    }
    PlaceFinger(start);
    // An animal without a shadow leaves check at 1: the finger is placed on it, then parked
    // without travelling.
    if (check == 2)
        co_await TravelFinger(end);
    check = 0;
    ParkFinger();
}

}  // namespace lh
