#pragma once
// The real front end on SDL2: a window with sharp SVG drawing, mouse and touch, mixed sound, and the
// software screenshot that also serves headless runs.

#include <string>

#include "Assets.h"
#include "FrameLoop.h"
#include "Platform.h"
#include "SdlAudio.h"
#include "WindowOptions.h"

namespace lh {

// Starts, on another core, what a window or a screenshot will need (the picture library) while the game
// reads its content. Call it first, before any thread starts: it also sets what connecting to the display
// reads from the environment. Without it a window only starts slower.
void PrepareFrontEnd();

// Runs the loop's world in a window until it closes or the loop's game time is up. Returns the process
// exit code; without a display (no DISPLAY, or only SDL's "offscreen" or "dummy" driver) it says so in
// `error` and returns 1, as for any other failure. In a web page it returns at once and the page's frames run the loop: the loop, the assets
// and the audio must then live as long as the page. The window opens the audio's device (it may be null)
// once its first frame shows, without waiting for it.
int RunWindow(FrameLoop& loop, const AssetSource& assets, const WindowOptions& options, SdlAudio* audio,
              std::string& error);

// Draws a frame in software at width x height and writes it as a PNG. False with a message on failure.
// Needs no display and no video subsystem.
bool SaveScreenshot(const DrawList& frame, const SpriteStore& sprites, const AssetSource& assets, int width, int height,
                    const std::string& file, std::string& error);

// The device's preferred language as SDL reads it from the system (the browser's in a web page):
// "en_US", or "en" when no country is given; the environment's when SDL knows none.
std::string PreferredLanguage();

}  // namespace lh
