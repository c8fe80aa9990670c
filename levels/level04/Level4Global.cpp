#include "Level4Global.h"

#include <string>

#include "Level4Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/HopInTurn.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level4Global::AllCollected;
List<ObjectRef> Level4Global::AllAimalsStatic;
int Level4Global::WaitHint = 0;
ObjectRef Level4Global::_level4Spawn;

namespace {
constexpr double HopGap = 0.05;
}

Level4Global::Level4Global() : HintController(WaitHint, {.endsWhenWon = true}) {}

// The draw's bound is fixed, not the list's length; the content check makes sure the list is that long.
void Level4Global::OnCreate() {
    WinBobbles::Victory = AllAnimals.Count();
    ShufflePass(AllAnimals, ShuffleBound, GetWorld().Rng());
    AllAimalsStatic = AllAnimals;
    AllCollected = List<ObjectRef>();
}

void Level4Global::OnStart() { StartRoutine(StartHint()); }

void Level4Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win2());
    }
}

Routine Level4Global::Win2() { return HopInTurn(*this, AllCollected, HopGap); }

// Leads the first animal still active in its place, in place order, to the middle of its zone. An
// animal that is gliding into its slot still counts until it arrives.
Routine Level4Global::Hint() {
    std::string tag;
    bool found = false;
    Vec3 start = ParkPosition();
    for (const ObjectRef& place : Object().Get<Level4Spawn>()->SpawnPosition) {
        if (SceneObject* animal = place.Get(); animal && animal->ActiveSelf()) {
            tag = animal->Tag();
            start = animal->Position();
            found = true;
            break;
        }
    }
    const SceneObject* zone = nullptr;
    if (found)
        for (const ObjectRef& z : AllZone)
            if (z && z->Tag() == tag) {
                zone = z.Get();
                break;
            }
    PlaceFinger(start);
    if (!zone) {
        ParkFinger();
        co_return;
    }
    Vec3 end = zone->Position();
    while (FingerStep(end)) co_await Wait(FingerWait);
}

}  // namespace lh
