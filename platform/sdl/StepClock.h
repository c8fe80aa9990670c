#pragma once
// Turns real time into fixed game steps of 1/60 s: an accumulator, so the game runs at the same speed
// on any display, with a cap on how much time one wake-up may make up for.

namespace lh {

class StepClock {
public:
    static constexpr double Step = 1.0 / 60.0;
    // More real time than this between two wake-ups (a pause, a debugger, a slow machine) is dropped.
    static constexpr double MaxElapsed = 0.1;

    // Adds `seconds` of real time and returns how many steps are now due.
    int Advance(double seconds);
    // Seconds until the next step is due; 0 when one is due now.
    double UntilNextStep() const;
    // Forgets time that has piled up (after the game stood still).
    void Reset() { pending = 0; }

private:
    double pending = 0;
};

}  // namespace lh
