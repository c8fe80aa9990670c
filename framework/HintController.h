#pragma once
// What every level controller shares for the idle hint: the idle timer `StartHint` and the finger's
// travel. A level gives its own `Hint`: where the finger starts, where it goes, and when it shows nothing.

#include "Component.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class HintController : public Component {
public:
    ObjectRef Finger;  // the finger picture; it rests at the park position when no hint runs
    int HintTime = 0;  // whole idle seconds counted in the current cycle

    // The idle timer: counts four quiet seconds, starts the level's hint, pauses a second, and again.
    // A press that picked something (the idle flag at 1) restarts the count at the next tick.
    Routine StartHint();

protected:
    struct IdleRules {
        double firstWait = 0;      // before the first cycle
        bool endsWhenWon = false;  // the timer ends at a cycle start that finds the victory counter at 0
        Vec3 park{0, 10, 0};       // the finger's resting place, outside the play area
    };
    HintController(int& waitHint, IdleRules rules);

    // The level's finger run.
    virtual Routine Hint() = 0;
    // Whether the count may advance now (level 1 waits for a running finger).
    virtual bool MayCount() const { return true; }

    // One step of the finger's run toward `end`. False when the run is over: the finger had arrived, or
    // a press raised the idle flag; either way the finger is parked. Wait FingerWait between steps.
    bool FingerStep(Vec3 end);
    void ParkFinger();
    static constexpr double FingerWait = 0.01;
    // Puts the finger where a run starts: on the item's x and y, in front of the play objects.
    void PlaceFinger(Vec3 item);
    // The finger's resting place, where a run that finds nothing to show "starts" and ends.
    Vec3 ParkPosition() const { return rules.park; }

private:
    int* waitHint;
    IdleRules rules;
};

}  // namespace lh
