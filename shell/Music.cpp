#include "Music.h"

#include "AudioSource.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

bool Music::StartMuted = false;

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
    // Creation steps come before start steps, so the music is muted before it starts to play.
    if (StartMuted) {
        if (AudioSource* source = Object().Get<AudioSource>()) source->SetMuted(true);
        StartMuted = false;
    }
}

}  // namespace lh
