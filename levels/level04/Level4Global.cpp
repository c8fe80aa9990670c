#include "Level4Global.h"

#include "Level4Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"

namespace lh {

List<ObjectRef> Level4Global::AllCollected;
List<ObjectRef> Level4Global::AllAimalsStatic;
int Level4Global::WaitHint = 0;
ObjectRef Level4Global::_level4Spawn;

Level4Global::Level4Global()
    : WinHopsController({.level = Definition, .waitHint = WaitHint, .endsWhenWon = true}, AllCollected) {}

// The draw's bound is fixed, not the list's length; the content check makes sure the list is that long.
void Level4Global::OnCreate() {
    StartQueue(AllAnimals, AllAimalsStatic, ShuffleBound, GetWorld().Rng());
    AllCollected = List<ObjectRef>();
}

// Leads the first animal still active in its place, in place order, to the middle of its zone. An
// animal that is gliding into its slot still counts until it arrives.
Routine Level4Global::Hint() {
    SceneObject* animal = FirstActive(Object().Get<Level4Spawn>()->SpawnPosition);
    SceneObject* zone = animal ? Definition.TargetOf(*animal, AllZone) : nullptr;
    PlaceFinger(animal ? animal->Position() : ParkPosition());
    if (!zone) {
        ParkFinger();
        co_return;
    }
    Vec3 end = zone->Position();
    co_await TravelFinger(end);
}

}  // namespace lh
