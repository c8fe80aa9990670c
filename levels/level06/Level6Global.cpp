#include "Level6Global.h"

#include "Level6Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"
#include "framework/MoveItem.h"

namespace lh {

int Level6Global::WaitHint = 0;
ObjectRef Level6Global::_level6Spawn;
List<ObjectRef> Level6Global::AllStarsStatic;
List<ObjectRef> Level6Global::AllCollectedStars;

// The idle timer runs until the scene is left; after the win the finger only drops in from above.
Level6Global::Level6Global() : WinHopsController({.level = Definition, .waitHint = WaitHint}, AllCollectedStars) {}

void Level6Global::OnCreate() {
    StartQueue(AllStars, AllStarsStatic, ShuffleBound, GetWorld().Rng());
    AllCollectedStars = List<ObjectRef>();
}

void Level6Global::OnFrame() {
    WaitHintPublic = WaitHint;
    WinHopsController::OnFrame();
}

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
        if (SceneObject* chest = Definition.TargetOf(*star, AllChest)) end = chest->Position();
        break;
    }
    PlaceFinger(start);
    co_await TravelFinger(end);
}

}  // namespace lh
