#pragma once
// Runs the game binary headless with the trace on, as a separate process, and reads its trace back.

#include <string>
#include <vector>

#include "SceneDriver.h"

namespace lh::test {

struct GameRun {
    int exitCode = -1;
    std::vector<TraceLine> trace;
    std::string text;  // everything it printed on standard output
    bool Has(const std::string& event, const std::string& details) const;
};

// build/littlehands --headless --trace <arguments>
GameRun RunGame(const std::string& arguments);

// The clicks a run played before the show of `scene` started.
int ClicksBeforeShow(const GameRun& run, const std::string& scene);

// The autoplay player, started in `scene`, wins it and comes back to level select within `seconds`;
// with `clicks` of 0 or more, the run also clicked exactly that often before the show.
void ExpectAutoplayWins(const std::string& scene, int seed, int seconds = 120, int clicks = -1);

}  // namespace lh::test
