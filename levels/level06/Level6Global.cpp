#include "Level6Global.h"

#include <string>

#include "Level6Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/HopInTurn.h"
#include "framework/MoveItem.h"
#include "framework/ShufflePass.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level6Global::AllCollectedStars;
List<ObjectRef> Level6Global::AllStarsStatic;
int Level6Global::WaitHint = 0;
ObjectRef Level6Global::_level6Spawn;

namespace {
constexpr double HopGap = 0.05;
}

// The idle timer runs until the scene is left; after the win the finger only drops in from above.
Level6Global::Level6Global() : HintController(WaitHint, {}) {}

void Level6Global::OnCreate() {
    WinBobbles::Victory = AllStars.Count();
    ShufflePass(AllStars, ShuffleBound, GetWorld().Rng());
    AllStarsStatic = AllStars;
    AllCollectedStars = List<ObjectRef>();
}

void Level6Global::OnStart() { StartRoutine(StartHint()); }

void Level6Global::OnFrame() {
    WaitHintPublic = WaitHint;
    if (WinBobbles::Victory == 0 && Stop == 0) {
        Stop = 1;
        StartRoutine(Win2());
    }
}

Routine Level6Global::Win2() { return HopInTurn(*this, AllCollectedStars, HopGap); }

// Leads the first star resting in its slot (slid in and not held) to the first chest of its tag. Without
// such a star, or without such a chest, the finger heads for its park.
Routine Level6Global::Hint() {
    Vec3 end = ParkPosition();
    Vec3 start = ParkPosition();
    for (const ObjectRef& slot : Object().Get<Level6Spawn>()->SpawnPosition) {
        SceneObject* star = slot.Get();
        MoveItem* move = star ? star->Get<MoveItem>() : nullptr;
        if (!move || !PositionsEqual(star->Position(), move->StartPosition)) continue;
        start = star->Position();
        for (const ObjectRef& chest : AllChest)
            if (chest && chest->Tag() == star->Tag()) {
                end = chest->Position();
                break;
            }
        break;
    }
    PlaceFinger(start);
    while (FingerStep(end)) co_await Wait(FingerWait);
}

}  // namespace lh
