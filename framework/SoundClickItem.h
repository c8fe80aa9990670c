#pragma once
// The click of a drop target (and of anything else that clicks on a good move).

#include "AudioSource.h"
#include "Component.h"
#include "Ref.h"

namespace lh {

class SoundClickItem : public Component {
public:
    // Half the full scale: with the music under it (its peak is under a quarter) the mix never clips,
    // and the click stands at least 6 dB over the loudest moment of the tune just before it.
    static constexpr float ClickVolume = 0.5f;

    Ref<AudioSource> _audioSource;  // added by the start step

    void OnStart() override;
    // Plays the scene's click once; plays overlap when called again before the clip ends.
    void Play();
};

}  // namespace lh
