#include "Level1Global.h"

#include <utility>

#include "Level1Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level1Global::AllAimalsStatic;
int Level1Global::WaitHint = 0;
ObjectRef Level1Global::Level1Spawn;

namespace {
constexpr float FingerDepth = -1.0f;
const Vec3 Park{0, 10, 0};
}  // namespace

Level1Global::Level1Global() : HintController(WaitHint, {.endsWhenWon = true}) {}

// The last index is never drawn in the shuffle; with a single animal the draw is 0.
void Level1Global::OnCreate() {
    WinBobbles::Victory = AllAnimals.Count();
    int count = AllAnimals.Count();
    for (int k = 0; k < count; ++k) {
        int j = GetWorld().Rng().Range(0, count - 1);
        std::swap(AllAnimals[k], AllAnimals[j]);
    }
    AllAimalsStatic = AllAnimals;
}

void Level1Global::OnStart() { StartRoutine(StartHint()); }

// Shows the first animal still standing in a slot, in slot order, moving onto its shadow.
Routine Level1Global::Hint() {
    Vec3 end = Park;
    check = 0;
    Vec3 start{Park.x, Park.y, 0};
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
    if (SceneObject* finger = Finger.Get()) finger->SetPosition({start.x, start.y, FingerDepth});
    if (check == 2)
        while (FingerStep(end)) co_await Wait(FingerWait);
    check = 0;
    ParkFinger();
}

}  // namespace lh
