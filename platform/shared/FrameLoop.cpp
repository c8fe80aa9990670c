#include "FrameLoop.h"

namespace lh {

FrameLoop::FrameLoop(World& w, Settings s) : world(w), settings(std::move(s)), stepped(w.Time()) {
    if (settings.player) playerInput = settings.player();
}

bool FrameLoop::TimeUp() const {
    if (settings.stop && settings.stop()) return true;
    return settings.seconds >= 0 && stepped + Step * 0.5 >= settings.seconds;
}

bool FrameLoop::RunFrame(int steps, const std::function<InputFrame()>& input) {
    for (int i = 0; i < steps && !TimeUp(); ++i) {
        // The front end's input is taken even while a player plays, so nothing of it piles up.
        if (settings.player) {
            if (input) input();
            world.Step(Step, playerInput);
        } else {
            world.Step(Step, input ? input() : InputFrame{});
        }
        stepped = world.Time();
        if (settings.player && !TimeUp()) playerInput = settings.player();
    }
    if (TimeUp()) return false;
    ReadyToDraw();
    return true;
}

void FrameLoop::ReadyToDraw() {
    world.BeginFrame(Step);
}

}  // namespace lh
