#include "Level0Global.h"

#include "Level0Spawn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/LevelQueue.h"

namespace lh {

// Statics keep their values across scene loads: the creation step sets what must start afresh.
List<ObjectRef> Level0Global::AllItemStatic;
int Level0Global::WaitHint = 0;

// The idle timer ends once the level is won.
Level0Global::Level0Global() : HintController({.level = Definition, .waitHint = WaitHint, .endsWhenWon = true}) {}

void Level0Global::OnCreate() {
    StartQueue(AllItem, AllItemStatic, ShuffleDraws::AllButLast, GetWorld().Rng());
}

Routine Level0Global::Hint() {
    return LeadFirstWaiting(Object().Get<Level0Spawn>()->SpawnPosition, AllEmpty);
}

}  // namespace lh
