#pragma once
// The victory show: watches the victory counter, darkens the screen, lets 31 bubbles rise, and goes back
// to level select once thirty of them are gone.

#include "Component.h"

namespace lh {

class WinBobbles : public Component {
public:
    // The victory counter: the successful moves the current level still needs; 0 means solved.
    static int Victory;
    int Stop = 0;  // 1 once this scene's show has started; a show never starts twice
    // Bubbles still to go before the return to level select; survives scene loads.
    static int Count;

    void OnFrame() override;
    // The show, run by any component on its own object (levels whose counter never reaches 0 run it
    // themselves).
    static Routine Win(Component& host);
    void LoadScene();
};

}  // namespace lh
