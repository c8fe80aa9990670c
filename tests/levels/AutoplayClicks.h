#pragma once
// The autoplay win of one level, read from the game's own trace: the level is won and left for level
// select, with exactly one click per successful move on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunGame.h"

namespace lh::test {

inline void ExpectAutoplayWinsWithClicks(const std::string& scene, int seed, int seconds, int clicks) {
    GameRun run = RunGame("--autoplay --scene " + scene + " --seconds " + std::to_string(seconds) + " --seed " +
                          std::to_string(seed));
    EXPECT_EQ(run.exitCode, 0);
    auto back = std::find_if(run.trace.begin(), run.trace.end(),
                             [](const TraceLine& t) { return t.event == "scene" && t.details == "SellectScene"; });
    ASSERT_NE(back, run.trace.end()) << run.text;
    // Only the level itself: the player goes on to the next level after it.
    std::vector<TraceLine> level(run.trace.begin(), back);
    auto has = [&](const std::string& event, const std::string& details) {
        return std::any_of(level.begin(), level.end(),
                           [&](const TraceLine& t) { return t.event == event && t.details == details; });
    };
    EXPECT_TRUE(has("victory", "0")) << run.text;
    EXPECT_TRUE(has("show", scene)) << run.text;
    EXPECT_TRUE(has("won", scene)) << run.text;
    EXPECT_EQ(std::count_if(level.begin(), level.end(),
                            [](const TraceLine& t) { return t.event == "sound" && t.details == "click"; }),
              clicks)
        << run.text;
}

}  // namespace lh::test
