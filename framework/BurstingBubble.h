#pragma once
// One bubble of the victory show: it bursts with a pop and three quick pictures when tapped, or vanishes
// by itself after ten seconds. Either way it is counted once.

#include <vector>

#include "Assets.h"
#include "AudioSource.h"
#include "Component.h"
#include "Ref.h"
#include "SpriteRenderer.h"

namespace lh {

class BurstingBubble : public Component {
public:
    std::vector<SpriteId> SpriteBubble;  // the three burst pictures, in order

    void OnStart() override;
    void OnRelease() override;

private:
    Routine Bursting();
    Routine DestroyBubble();
    void Gone();
    Ref<SpriteRenderer> renderer;
    Ref<AudioSource> audio;
};

}  // namespace lh
