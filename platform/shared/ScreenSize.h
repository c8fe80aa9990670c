#pragma once
// The size of the screen in pixels, and the one the game opens with when none is asked for.

namespace lh {

struct ScreenSize {
    int width = 0, height = 0;
};

// A 16:9 window that fits on nearly every desktop screen; the headless front end uses it too, so a
// headless run lays scenes out as a first window would.
inline constexpr ScreenSize DefaultScreen{1280, 720};

}  // namespace lh
