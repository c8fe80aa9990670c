#pragma once
// An object's audio source: its own clip (looping or not, maybe playing on start), one-shot plays that
// overlap, and a mute flag that silences this source only.

#include "Assets.h"
#include "Component.h"

namespace lh {

class AudioSource : public Component {
public:
    SoundId clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void OnStart() override;
    // Plays the source's own clip.
    void Play();
    // Plays `sound` once at `volumeScale` times the source's volume, over whatever else plays.
    void PlayOneShot(SoundId sound, float volumeScale = 1.0f);
    bool Muted() const { return mute; }
    void SetMuted(bool on);

private:
    uint64_t Id();
    bool mute = false;
    uint64_t id = 0;
    friend class EngineFields;
};

}  // namespace lh
