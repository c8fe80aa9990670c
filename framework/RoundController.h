#pragma once
// The loop of the levels that play in rounds: the controller builds a round of named clones, lets it
// come in, polls until the child has completed it, pauses, raises the idle flag, lets the round go and
// builds the next one; after the last round the level ends in its own way.

#include "HintController.h"

namespace lh {

class RoundController : public HintController {
protected:
    struct RoundRules {
        double firstWait = 0;           // seconds before the first round
        double poll = 0.5;              // seconds between two looks at a round in play
        double pause = 0;               // seconds between a completed round and the next
        double stepWait = 0.01;         // seconds between the steps of a round's entrance and exit
        bool raiseBeforeRound = false;  // the idle flag also goes up as each round begins
        bool raiseAfterPause = true;    // the idle flag goes up once the pause is over
    };
    RoundController(IdleRules idle, RoundRules rounds);

    // The whole sequence of rounds; a level starts it once. The completion test comes before each wait.
    Routine PlayRounds();

    // The rounds to play; looked at before each round.
    virtual int RoundCount() const = 0;
    // Clones the round's items.
    virtual void BuildRound(int round) = 0;
    // One step of the round's entrance (an animal walking in); false once it has arrived.
    virtual bool Entering() { return false; }
    // The round is in place and waits for the child.
    virtual void RoundReady() {}
    virtual bool RoundComplete() const = 0;
    // Seen complete, before the pause.
    virtual void RoundSolved() {}
    // After the pause (and the idle flag, where the rules raise it).
    virtual void RoundOver() {}
    // One step of the round's exit; false once it is gone.
    virtual bool Leaving() { return false; }
    virtual void RoundCleared() {}
    // After the last round.
    virtual void RoundsDone() = 0;

private:
    int* idleFlag;
    RoundRules rules;
};

}  // namespace lh
