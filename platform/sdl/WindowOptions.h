#pragma once
// How the game's window opens and what it reports: the settings RunWindow takes from the command line.

#include <functional>
#include <string>

#include "ScreenSize.h"

namespace lh {

struct WindowOptions {
    int width = DefaultScreen.width, height = DefaultScreen.height;
    bool fullscreen = false;
    std::string title = "Little Hands";
    // The back key (Android's back button) was pressed; the game decides where that leads.
    std::function<void()> back;
    // Where to write a line for each pass of the window loop, for measuring (none when empty).
    std::string passLog;
};

}  // namespace lh
