#pragma once
// The real front end on SDL2: a window with sharp SVG drawing, mouse and touch, mixed sound, and the
// software screenshot that also serves headless runs.

#include <functional>
#include <string>

#include "Assets.h"
#include "Platform.h"
#include "SdlAudio.h"

namespace lh {

class World;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    double seconds = -1;  // stop after this much game time; below 0 runs until the window closes
    std::string title = "Little Hands";
    // The back key (Android's back button) was pressed; the game decides where that leads.
    std::function<void()> back;
};

// Runs the world in a window until it closes or the game time is up. `beforeStep` may change each
// frame's input (the autoplay player). Returns the process exit code.
int RunWindow(World& world, const AssetSource& assets, const WindowOptions& options,
              const std::function<void(InputFrame&)>& beforeStep, AudioOut* audio);

// Draws a frame in software at width x height and writes it as a PNG. False with a message on failure.
// Needs no display and no video subsystem.
bool SaveScreenshot(const DrawList& frame, const SpriteStore& sprites, const AssetSource& assets, int width, int height,
                    const std::string& file, std::string& error);

// True when a display can be opened (a window is possible): a real video driver, not "offscreen" or "dummy".
bool DisplayAvailable();

}  // namespace lh
