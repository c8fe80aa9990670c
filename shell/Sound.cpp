#include "Sound.h"

#include "AudioSource.h"
#include "SceneObject.h"
#include "UiImage.h"
#include "World.h"

namespace lh {

namespace {
// The object that carries the music, created by the boot scene.
constexpr const char* MusicObjectName = "Music";
}  // namespace

void Sound::OnStart() {
    _music = GetWorld().FindActive(MusicObjectName);
    AudioSource* music = MusicSource();
    // A scene started on its own (a test, --scene) has no music; the button then stays harmless.
    if (!music) GetWorld().Log("Sound: no object \"Music\" with an audio source, the mute button does nothing");
    Show(music && music->Muted() ? _sprite2 : _sprite1);
}

void Sound::OffSound() {
    AudioSource* music = MusicSource();
    if (!music) return;
    if (music->Muted()) {
        music->SetMuted(false);
        Show(_sprite1);
    } else {
        music->SetMuted(true);
        Show(_sprite2);
    }
}

AudioSource* Sound::MusicSource() const {
    SceneObject* o = _music.Get();
    return o ? o->Get<AudioSource>() : nullptr;
}

void Sound::Show(SpriteId sprite) {
    if (UiImage* image = Object().Get<UiImage>()) image->sprite = sprite;
}

}  // namespace lh
