// Real time turned into fixed 1/60 s game steps.

#include <gtest/gtest.h>

#include <vector>

#include "StepClock.h"

namespace lh::test {

// Feeds a StepClock made-up wake-up intervals and checks how many steps each makes due, then how
// long it says remains until the next. The clock keeps time between calls, so the order of the
// wake-ups matters.
TEST(StepClock, TurnsRealTimeIntoWholeSteps) {
    constexpr double F = StepClock::Step;
    struct Case {
        const char* name;
        std::vector<double> wakeUps;  // real seconds between wake-ups
        std::vector<int> steps;       // steps due at each
    };
    // At 144 Hz two wake-ups gather 0.0139 s, short of a step's 0.0167 s; the third reaches 0.0208
    // s and makes one.
    const Case cases[] = {
        {"one step per frame at 60 Hz", {F, F, F}, {1, 1, 1}},
        {"a 144 Hz display steps on some wake-ups only", {1 / 144.0, 1 / 144.0, 1 / 144.0}, {0, 0, 1}},
        {"a 30 Hz display makes two steps a wake-up", {2 * F, 2 * F}, {2, 2}},
        {"leftovers add up", {1.5 * F, 1.5 * F}, {1, 2}},
        {"a wake-up a hair early still steps", {F - 1e-7}, {1}},
        {"a long pause makes up for a tenth of a second only", {5.0, F}, {6, 1}},
        {"a clock going backwards makes no step", {-1.0, F}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new clock per case, so no leftover time carries over into the next.
        StepClock clock;
        std::vector<int> steps;
        for (double t : c.wakeUps) steps.push_back(clock.Advance(t));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(StepClock, SaysHowLongUntilTheNextStep) {
    StepClock clock;
    EXPECT_NEAR(clock.UntilNextStep(), StepClock::Step, 1e-12);
    clock.Advance(StepClock::Step * 0.25);
    EXPECT_NEAR(clock.UntilNextStep(), StepClock::Step * 0.75, 1e-12);
    // Drops the quarter step gathered above, so a whole step remains again.
    clock.Reset();
    EXPECT_NEAR(clock.UntilNextStep(), StepClock::Step, 1e-12);
    EXPECT_EQ(clock.Advance(StepClock::Step * 0.5), 0);
}

}  // namespace lh::test
