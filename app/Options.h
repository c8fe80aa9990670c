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
    double seconds = -1;  // below 0: until the window closes (headless: a default run length)
    bool autoplay = false;
    std::optional<uint64_t> monkey;  // the seed of the monkey's input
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
