#pragma once
// The autoplay player's trial of a level: the game run headless from the level's scene with a seed, the
// player following only the hint finger, must win the level whatever the shuffle and come back to
// level select. Each seed is a test of its own:
//
//   LH_TEST_SEEDS(Level4Autoplay, WinsWithNineClicksAndReturnsToLevelSelect, AutoplaySeeds()) {
//       ExpectAutoplayWinsWithClicks("Level4Animals", GetParam(), 9);
//   }

#include <gtest/gtest.h>

#include <string>

namespace lh::test {

// The seeds a level's autoplay trial is run with.
inline auto AutoplaySeeds() {
    return ::testing::Values(1, 2, 3, 4, 5);
}

// A test run once for each seed of `seeds` (a ::testing::Values list), each run a test of its own
// named Seeds/Suite.Name/0, /1, ...; the body that follows reads its seed as GetParam().
#define LH_TEST_SEEDS(Suite, Name, seeds)                  \
    class Suite : public ::testing::TestWithParam<int> {}; \
    INSTANTIATE_TEST_SUITE_P(Seeds, Suite, seeds);         \
    TEST_P(Suite, Name)

// Autoplay started in `scene` wins it and comes back to level select within `seconds`: somewhere in the
// run the victory counter reaches 0 and the show of the scene starts. With `clicks` of 0 or more, the
// run also clicked exactly that often before the show.
void ExpectAutoplayWins(const std::string& scene, int seed, int seconds = 120, int clicks = -1);

// For the levels whose every successful move clicks once: autoplay started in `scene` wins it and
// returns to level select, and the trace holds exactly `moves` clicks between the scene's load and that
// return. The victory counter comes down to 0, except in the levels that start the show themselves while
// it stays at 1 (`counterReachesZero` false).
void ExpectAutoplayWinsWithClicks(const std::string& scene, int seed, int moves, int seconds = 200,
                                  bool counterReachesZero = true);

}  // namespace lh::test
