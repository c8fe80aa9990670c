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

}  // namespace lh::test
