#include "SoundClickItem.h"

#include "Direction.h"
#include "SceneObject.h"

namespace lh {

namespace {
// Half the full scale: with the music under it (its peak is under a quarter) the mix never clips, and the
// click stands at least 6 dB over the loudest moment of the tune just before it.
constexpr float ClickVolume = 0.5f;
}

void SoundClickItem::OnStart() { _audioSource = Object().Add<AudioSource>(); }

void SoundClickItem::Play() {
    if (AudioSource* source = _audioSource.Get()) source->PlayOneShot(Direction::SoundStatic, ClickVolume);
}

}  // namespace lh
