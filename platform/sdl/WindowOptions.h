#pragma once
// How the game's window opens and what it reports: the settings RunWindow takes from the command line.

#include <functional>
#include <optional>
#include <string>

#include "ScreenSize.h"

namespace lh {

struct WindowOptions {
    int width = DefaultScreen.width, height = DefaultScreen.height;
    bool fullscreen = false;
    // Full screen, the keyboard grabbed, the close button ignored: only the parent's combos quit.
    bool kiosk = false;
    std::string title = "Little Hands";
    // The back key (Android's back button) was pressed; the game decides where that leads.
    std::function<void()> back;
    // Where to write a line for each pass of the window loop, for measuring (none when empty).
    std::string passLog;
    // For authors (--watch), called about twice a second between frames: it reloads the content when a
    // file changed and restarts the scene. Nothing when no file changed; "" after a good reload; the
    // one-line message of a bad edit, after which the last good scene runs on, framed in red.
    std::function<std::optional<std::string>()> watch;
};

}  // namespace lh
