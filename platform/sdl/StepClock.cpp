#include "StepClock.h"

#include <algorithm>

namespace lh {

int StepClock::Advance(double seconds) {
    pending += std::clamp(seconds, 0.0, MaxElapsed);
    // The small tolerance keeps a wake-up that lands a hair early from costing a whole frame.
    constexpr double Slack = 1e-6;
    int steps = 0;
    while (pending + Slack >= Step) {
        pending -= Step;
        ++steps;
    }
    pending = std::max(pending, 0.0);
    return steps;
}

double StepClock::UntilNextStep() const {
    return std::max(Step - pending, 0.0);
}

}  // namespace lh
