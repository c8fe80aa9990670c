#pragma once
// The mute button: mutes and unmutes the music object's audio source and shows the picture of the
// current state through the image on its own object.

#include "Assets.h"
#include "Component.h"
#include "Ref.h"

namespace lh {

class AudioSource;
class UiImage;

class Sound : public Component {
public:
    SpriteId _sprite1;  // the button's picture while the music plays
    SpriteId _sprite2;  // the button's picture while the music is muted

    // Start step: finds the music and shows the state an earlier scene's button may have left.
    void OnStart() override;
    // Bound to the button's click in the scene file: flips the music's mute flag and the picture.
    void OffSound();

private:
    AudioSource* MusicSource() const;
    void Show(SpriteId sprite);

    ObjectRef _music;
};

}  // namespace lh
