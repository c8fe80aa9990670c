#include "Level6Spawn.h"

#include <algorithm>

#include "Level6Global.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

Level6Spawn::Level6Spawn() : SlotSpawner(&Level6Spawn::SpawnStars, &Level6Global::_level6Spawn) {}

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
