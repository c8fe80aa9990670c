#pragma once
// The command line of build/littlehands.

#include <cstdint>
#include <optional>
#include <string>

#include "ScreenSize.h"

namespace lh {

struct Options {
    std::string scene;  // empty: the catalogue's boot scene
    int width = DefaultScreen.width, height = DefaultScreen.height;
    bool sizeGiven = false;
    uint64_t seed = 1;
    bool mute = false;    // the music starts muted
    bool silent = false;  // no sound device at all
    bool headless = false;
    bool fullscreen = false;
    bool kiosk = false;
    double seconds = -1;  // below 0: until the window closes (headless: a default run length)
    bool autoplay = false;
    std::optional<uint64_t> monkey;  // the seed of the monkey's input
    std::optional<uint64_t> toddler;  // the seed of the toddler's hand
    double screenInches = 10;         // the screen's diagonal, for the toddler's centimetres
    double toddlerNoise = 1;          // the toddler's noise: 0 plays like the autoplay player
    double toddlerLimit = -1;         // seconds a level may take the toddler; below 0: its default
    bool trace = false;
    std::string screenshot;
    std::string passLog;  // a line per pass of the window loop: milliseconds since it opened, and the scene
    std::string assets;
    bool watch = false;  // the window reloads the content when a file of it changes
    bool help = false;
};

// Reads the arguments; on a mistake, returns nothing and puts a one-line message in `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// The text of --help.
std::string UsageText();

}  // namespace lh
