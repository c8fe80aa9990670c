#include "Level1Global.h"

#include "Level1Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level1Global::AllAimalsStatic;
int Level1Global::WaitHint = 0;
ObjectRef Level1Global::Level1Spawn;

Level1Global::Level1Global() : HintController(WaitHint, {.endsWhenWon = true}) {}

// The last index is never drawn in the shuffle; with a single animal the draw is 0.
void Level1Global::OnCreate() {
    WinBobbles::Victory = AllAnimals.Count();
    ShufflePass(AllAnimals, AllAnimals.Count() - 1, GetWorld().Rng());
    AllAimalsStatic = AllAnimals;
}

void Level1Global::OnStart() { StartRoutine(StartHint()); }

// Shows the first animal still standing in a slot, in slot order, moving onto its shadow.
Routine Level1Global::Hint() {
    Vec3 end = ParkPosition();
    check = 0;
    Vec3 start = ParkPosition();
    std::string name;
    auto* spawner = Object().Get<lh::Level1Spawn>();
    for (const ObjectRef& slot : spawner->SpawnPosition) {
        if (SceneObject* animal = slot.Get(); animal && animal->ActiveInScene()) {
            name = animal->Name();
            start = animal->Position();
            check = 1;
            break;
        }
    }
    if (check == 1) {
        for (const ObjectRef& shadow : AllEmpty) {
            if (shadow && shadow->Name() == name) {
                end = shadow->Position();
                check = 2;
                break;
            }
        }
    }
    PlaceFinger(start);
    if (check == 2)
        while (FingerStep(end)) co_await Wait(FingerWait);
    check = 0;
    ParkFinger();
}

}  // namespace lh
