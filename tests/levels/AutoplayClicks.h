#pragma once
// For the levels whose every successful move clicks once: the autoplay win, with the clicks of the
// level counted in its trace.

#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace lh::test {

// Autoplay started in `scene` wins it and returns to level select, and the trace holds exactly
// `moves` clicks between the scene's load and that return. The victory counter comes down to 0, except
// in the levels that start the show themselves while it stays at 1 (`counterReachesZero` false).
inline void ExpectAutoplayWinsWithClicks(const std::string& scene, int seed, int moves, int seconds = 200,
                                         bool counterReachesZero = true) {
    GameRun run = RunGame("--autoplay --scene " + scene + " --seconds " + std::to_string(seconds) + " --seed " +
                          std::to_string(seed));
    EXPECT_EQ(run.exitCode, 0);
    int clicks = 0;
    bool inLevel = false, won = false, back = false, zero = false;
    for (const TraceLine& l : run.trace) {
        if (l.event == "scene") {
            if (inLevel && l.details == "SellectScene") {
                back = true;
                break;
            }
            inLevel = l.details == scene;
        }
        if (inLevel && l.event == "sound" && l.details == "click") ++clicks;
        if (inLevel && l.event == "won" && l.details == scene) won = true;
        if (inLevel && l.event == "victory" && l.details == "0") zero = true;
    }
    EXPECT_EQ(zero, counterReachesZero) << run.text;
    EXPECT_TRUE(run.Has("show", scene)) << run.text;
    EXPECT_TRUE(won) << run.text;
    EXPECT_TRUE(back) << run.text;
    EXPECT_EQ(clicks, moves) << run.text;
}

}  // namespace lh::test
