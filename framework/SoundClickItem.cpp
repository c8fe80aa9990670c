/*
 * Adds an audio source at start, through which Play sounds the shared click; without one, Play
 * stays silent.
 */
#include "SoundClickItem.h"

#include "Direction.h"
#include "SceneObject.h"

namespace lh {

void SoundClickItem::OnStart() { _audioSource = Object().Add<AudioSource>(); }

void SoundClickItem::Play() {
    if (AudioSource* source = _audioSource.Get()) source->PlayOneShot(Direction::SoundStatic, ClickVolume);
}

}  // namespace lh
