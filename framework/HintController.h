#pragma once
// What every level controller shares for the idle hint: the idle timer `StartHint` and the finger's
// travel. A level gives its own `Hint`: where the finger starts, where it goes, and when it shows nothing.

#include "Component.h"
#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/LevelDefinition.h"

namespace lh {

class HintController : public Component {
public:
    ObjectRef Finger;  // the finger picture; it rests at the park position when no hint runs
    int HintTime = 0;  // whole idle seconds counted in the current cycle
    // The idle timer once started through StartIdleTimer; empty before, and after it was stopped or ended.
    RoutineHandle _startHint;

    // The idle timer: counts four quiet seconds, starts the level's hint, pauses a second, and again.
    // A press that picked something (the idle flag at 1) restarts the count at the next tick.
    Routine StartHint();
    // Starts StartHint now, owned by this controller, and keeps it in _startHint; nothing while it runs.
    void StartIdleTimer();
    // Ends the idle timer for good (a finger already running goes on); safe before it started.
    void StopIdleTimer() { _startHint.Stop(); }

protected:
    struct IdleRules {
        const LevelDefinition& level;  // gives the park position; a constant of the level
        // The idle flag; it must outlive the controller: a static, or a member of a controller that the
        // scene holds (a clone of a template would share the original's member).
        int& waitHint;
        double firstWait = 0;      // seconds before the first cycle
        bool endsWhenWon = false;  // the timer ends at a cycle start that finds the victory counter at 0
    };
    explicit HintController(IdleRules rules);

    // The level's finger run.
    virtual Routine Hint() = 0;
    // Whether the count may advance now (level 1 waits for a running finger).
    virtual bool MayCount() const { return true; }

    // The end of every finger run: the finger travels toward `end`, a step of at most 0.1 every FingerWait,
    // until it arrives or a press raises the idle flag; either way it is parked, and the run ends.
    Routine TravelFinger(Vec3 end);
    // Puts the finger exactly at `at`, where a run starts.
    void PutFinger(Vec3 at);
    // Puts the finger at the park position.
    void ParkFinger();
    // Puts the finger where a run starts: on the item's x and y, in front of the play objects.
    void PlaceFinger(Vec3 item);
    // The run most levels show: the finger is placed on the first active item of `slots` and travels to
    // the first entry of `targets` that matches it by the definition's key. Without such an item, or
    // without its target, the finger is placed (on the item, if any) and parked in the same step.
    Routine LeadFirstWaiting(List<ObjectRef> slots, List<ObjectRef> targets);
    // The finger's resting place, where a run that finds nothing to show "starts" and ends.
    Vec3 ParkPosition() const { return level->park; }
    // The level's definition (a constant of the level, or the data-only level's authored facts).
    const LevelDefinition& Level() const { return *level; }

private:
    // One step of the travel toward `end`. False when the run is over: the finger had arrived, or a
    // press raised the idle flag; either way the finger is parked.
    bool FingerStep(Vec3 end);
    static constexpr double FingerWait = 0.01;  // seconds between two steps of the finger
    const LevelDefinition* level;
    int* waitHint;
    double firstWait;
    bool endsWhenWon;
};

}  // namespace lh
