#include "RoundController.h"

namespace lh {

RoundController::RoundController(IdleRules idle, RoundRules rounds)
    : HintController(idle), idleFlag(&idle.waitHint), rules(rounds) {}

// A wait of 0 would still last a frame, so a rule without a wait has none.
Routine RoundController::PlayRounds() {
    if (rules.firstWait > 0) co_await Wait(rules.firstWait);
    for (int round = 0; round < RoundCount(); ++round) {
        if (rules.raiseBeforeRound) *idleFlag = 1;
        BuildRound(round);
        while (Entering()) co_await Wait(rules.stepWait);
        RoundReady();
        while (!RoundComplete()) co_await Wait(rules.poll);
        RoundSolved();
        if (rules.pause > 0) co_await Wait(rules.pause);
        // The next round is a new task: the idle count starts afresh for it.
        if (rules.raiseAfterPause) *idleFlag = 1;
        RoundOver();
        while (Leaving()) co_await Wait(rules.stepWait);
        RoundCleared();
    }
    RoundsDone();
}

}  // namespace lh
