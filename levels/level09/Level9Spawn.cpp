#include "Level9Spawn.h"

#include "Level9Global.h"
#include "SceneObject.h"

namespace lh {

int Level9Spawn::Next = 0;

Level9Spawn::Level9Spawn() : SlotSpawner(&Level9Global::_level9Spawn) {}

// All creation steps have run, so the pool is already shuffled. An authored entry that holds an object
// keeps it.
void Level9Spawn::OnStart() {
    for (int n = 0; n < SpawnPosition.Count(); ++n)
        if (!Level9Global::AllItemStatic.Empty() && !SpawnPosition[n]) SpawnItem(n);
}

void Level9Spawn::SpawnItem(int number) {
    if (SceneObject* item = SpawnFrom(Level9Global::AllItemStatic, number)) item->SetLocalScale(_scale->WorldScale());
}

// A placed item stays in its slot's entry, inactive, once the pool is empty.
void Level9Spawn::SearchFreePlace() {
    for (int n = 0; n < RefilledSlots; ++n) {
        SceneObject* item = SpawnPosition[n].Get();
        if (!item || !item->ActiveInScene()) SpawnItem(n);
    }
}

}  // namespace lh
