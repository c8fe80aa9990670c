#pragma once
// The win sequence of the levels that collect pieces: once the level is solved, the collected pieces
// hop one after another.

#include "Component.h"
#include "List.h"
#include "Ref.h"
#include "framework/HintController.h"

namespace lh {

// True once: at the first call that finds the victory counter at 0 while `once` is 0, which it then sets
// to 1. A level's frame step starts its end sequence with it.
bool FirstSeenWon(int& once);

// A level controller with the idle hint, whose idle timer starts at its start step, and whose collected
// pieces hop in turn, 0.05 s apart, from the first frame step that finds the victory counter at 0.
class WinHopsController : public HintController {
public:
    int Stop = 0;  // 1 once the hops have started, so that they start once

    void OnStart() override;
    void OnFrame() override;

protected:
    // `collected` is the level's static list of collected pieces, read when the hops start.
    WinHopsController(IdleRules rules, List<ObjectRef>& collected);
    Routine Win2();

private:
    List<ObjectRef>* collected;
};

}  // namespace lh
