/*
 * Starts the game binary as a child process, reads its standard output through a pipe into raw
 * text and parsed trace entries, and answers questions about those entries.
 */
#include "RunGame.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace lh::test {

bool GameRun::Has(const std::string& event, const std::string& details) const {
    for (auto& l : trace)
        if (l.event == event && l.details == details) return true;
    return false;
}

GameRun RunGame(const std::string& arguments) {
    GameRun run;
    std::string command = std::string(LH_BINARY) + " --headless --trace " + arguments;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        run.text += buffer;
        std::istringstream line(buffer);
        TraceLine t;
        line >> t.time >> t.event;
        // The rest of the line, inner spaces included: "1.5 won Level4Animals" gives 1.5, won and
        // Level4Animals.
        std::getline(line >> std::ws, t.details);
        run.trace.push_back(t);
    }
    int status = pclose(out);
    // A child ended by a signal has no exit status and gives -1, as does a failed popen.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int ClicksBeforeShow(const GameRun& run, const std::string& scene) {
    int clicks = 0;
    for (auto& l : run.trace) {
        if (l.event == "show" && l.details == scene) break;
        if (l.event == "sound" && l.details == "click") ++clicks;
    }
    return clicks;
}

}  // namespace lh::test
