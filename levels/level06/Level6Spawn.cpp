#include "Level6Spawn.h"

#include <algorithm>

#include "Level6Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

void Level6Spawn::OnCreate() {
    Level6Global::_level6Spawn = &Object();
}

// All creation steps have run, so the pool is already shuffled.
void Level6Spawn::OnStart() {
    for (int number = 0; number < SpawnPosition.Count(); ++number) SpawnStars(number);
}

// The star that stood in the slot before stays in the scene as it is.
void Level6Spawn::SpawnStars(int number) {
    SpawnFrom(Level6Global::AllStarsStatic, number);
}

void Level6Spawn::SearchFreeSpace() {
    int slots = std::min(RefilledSlots, SpawnPosition.Count());
    for (int number = 0; number < slots; ++number) {
        SceneObject* star = SpawnPosition[number].Get();
        if (star && star->ActiveSelf()) continue;
        SpawnStars(number);
        return;
    }
}

}  // namespace lh
