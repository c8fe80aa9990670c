#include "Music.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

void Music::OnCreate() {
    World& world = GetWorld();
    for (SceneObject* o : world.Objects()) {
        if (o == &Object()) continue;
        if (Music* first = o->Get<Music>(); first && first->survives) {
            // Destroyed before its start step, so its audio source never starts a second music.
            world.Destroy(Object());
            return;
        }
    }
    survives = true;
    world.MarkSurvivesLoads(Object());
}

}  // namespace lh
