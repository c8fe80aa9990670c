#include "DragLevel.h"

#include "DragLevelSpawn.h"
#include "LevelQueue.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

int DragLevel::WaitHint = 0;

// The idle timer ends once the level is won. The hint reads the definition only once the level runs,
// after the creation step has filled it in.
DragLevel::DragLevel() : HintController({.level = definition, .waitHint = WaitHint, .endsWhenWon = true}) {}

LevelDefinition DragLevel::Facts() const {
    return {.itemLayer = itemLayer,
            .targetLayer = targetLayer,
            .match = match,
            .park = park,
            .home = home,
            .pressStopsItem = pressStopsItem};
}

void DragLevel::OnCreate() {
    definition = Facts();
    StartQueue(AllItem, queue, ShuffleDraws::AllButLast, GetWorld().Rng());
}

Routine DragLevel::Hint() {
    return LeadFirstWaiting(Object().Get<DragLevelSpawn>()->SpawnPosition, AllEmpty);
}

}  // namespace lh
