#pragma once
// The body of every front end's main loop, written once: the fixed game steps that are due, each with
// its input, then the start steps of the frame to come, so that a picture drawn after it shows every
// object as its start step left it (a clone in its slide-in, a scene just loaded laid out for the screen).
// The headless loop, the window's loop and the browser's per-frame callback all go through RunFrame.

#include <functional>

#include "World.h"

namespace lh {

class FrameLoop {
public:
    static constexpr double Step = 1.0 / 60.0;

    struct Settings {
        // Stop once this much game time has passed; below 0 runs on until the front end stops.
        double seconds = -1;
        // A player in place of the pointer (the autoplay player): asked for the input of each step as
        // the step before it ends, so it sees the world as that step left it, whatever is drawn between.
        std::function<InputFrame()> player;
        // The player's own end (a toddler that gave a level up): checked after every step.
        std::function<bool()> stop;
    };

    FrameLoop(World& world, Settings settings);

    // Runs `steps` game steps, each with `input()` for its pointer (not asked while a player plays), and
    // readies the world to be drawn. False once the game time is up: the world is then left as the last
    // step ended, and nothing more should be stepped.
    bool RunFrame(int steps, const std::function<InputFrame()>& input = {});
    // The start steps of the next frame, if not yet run: call before drawing a world left by a last step.
    void ReadyToDraw();
    bool TimeUp() const;
    World& GetWorld() const { return world; }

private:
    World& world;
    Settings settings;
    InputFrame playerInput;
    double stepped = 0;  // game time at the end of the last step
};

}  // namespace lh
