#pragma once
// The command line of build/littlehands.

#include <cstdint>
#include <optional>
#include <string>

namespace lh {

struct Options {
    std::string scene = "MainMenu";
    int width = 1280, height = 720;
    bool sizeGiven = false;
    uint64_t seed = 1;
    bool mute = false;
    bool headless = false;
    bool fullscreen = false;
    double seconds = -1;  // below 0: until the window closes (headless: a default run length)
    bool autoplay = false;
    std::optional<uint64_t> monkey;  // the seed of the monkey's input
    bool trace = false;
    std::string screenshot;
    std::string assets;
    bool help = false;
};

// Reads the arguments; on a mistake, returns nothing and puts a one-line message in `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
extern const char* const UsageText;

}  // namespace lh
