#pragma once
// A chest of level 11: tappable five seconds after it appears. An empty chest vanishes in bubbles; a
// fish chest shows its fish, which flies to the next free fish place.

#include "Assets.h"
#include "framework/TapItem.h"

namespace lh {

class Level11Mouse : public TapItem {
public:
    Level11Mouse();

    SpriteId _fish;  // the picture a found fish chest shows

    void OnStart() override;
    // Flies the found fish to fish place number `count`; the last landing runs the final sweeps.
    Routine Move(int count);

protected:
    bool Tapped() override;

private:
    Routine OpenLater();
};

}  // namespace lh
