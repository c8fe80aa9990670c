#pragma once
// The click of a drop target (and of anything else that clicks on a good move).

#include "AudioSource.h"
#include "Component.h"
#include "Ref.h"

namespace lh {

class SoundClickItem : public Component {
public:
    Ref<AudioSource> _audioSource;  // added by the start step

    void OnStart() override;
    // Plays the scene's click once; plays overlap when called again before the clip ends.
    void Play();
};

}  // namespace lh
