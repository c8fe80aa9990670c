#pragma once
// Runs build/littlehands (or any program) as a child process for the front-end tests, and reads back
// the PNG screenshots it writes.

#include <SDL_surface.h>

#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace lh::test {

struct ProgramResult {
    int exitCode = -1;   // -1 when it did not finish in time or could not start
    std::string output;  // standard output and standard error together
};

// Runs `arguments` (the program first) with `environment` added to this process's own (an empty value
// removes the variable), and kills it after `timeoutSeconds`, adding a backtrace of all its threads to
// the output first.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, double timeoutSeconds = 60);

// The environment a child of the sanitizer build needs: SDL's and the drivers' own leaks suppressed.
std::map<std::string, std::string> ChildEnvironment();
// ChildEnvironment for a game in a window on `display` (X11 only), drawn by SDL's software renderer,
// with SDL's silent sound driver.
std::map<std::string, std::string> WindowEnvironment(const std::string& display);

// A PNG read back into plain RGB pixels.
class Picture {
public:
    explicit Picture(const std::string& file);
    bool Loaded() const { return !pixels.empty(); }
    int Width() const { return width; }
    int Height() const { return height; }
    // The pixel's colour as 0xRRGGBB.
    unsigned At(int x, int y) const;

private:
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
};

// True when two 0xRRGGBB colours differ by at most `tolerance` on every channel.
bool Near(unsigned a, unsigned b, int tolerance = 8);

}  // namespace lh::test
