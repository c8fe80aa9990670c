/*
 * Plays go to the world's audio under an id that is drawn on the first play, so a source that has
 * never played has id 0 and nothing there to mute or release.
 */
#include "AudioSource.h"

#include "SceneObject.h"
#include "World.h"

namespace lh {

// The id is left out, so a copy draws its own and never mutes or releases the original's sounds.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnStart(o.playOnStart), mute(o.mute) {}

AudioSource::~AudioSource() {
    if (id) Object().GetWorld().Audio().Release(id);
}

uint64_t AudioSource::Id() {
    if (!id) id = GetWorld().NextAudioSourceId();
    return id;
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    GetWorld().Audio().PlayOwn(Id(), clip, volume, loop, mute);
    GetWorld().Trace("sound", GetWorld().Sounds().Name(clip));
}

void AudioSource::PlayOneShot(SoundId sound, float volumeScale) {
    if (!sound) return;
    GetWorld().Audio().PlayOnce(Id(), sound, volume * volumeScale, mute);
    GetWorld().Trace("sound", GetWorld().Sounds().Name(sound));
}

void AudioSource::SetMuted(bool on) {
    mute = on;
    if (id) GetWorld().Audio().SetMuted(id, on);
}

}  // namespace lh
