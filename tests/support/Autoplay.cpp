/*
 * Turns one headless run of the game into test assertions: scene, seed and length become
 * command-line arguments, and the result is judged from the exit code and the trace read back. One
 * check looks for events anywhere in the run; the other walks the trace in order and counts only
 * what happens inside the level.
 */
#include "Autoplay.h"

#include "RunGame.h"

namespace lh::test {

namespace {
GameRun RunAutoplay(const std::string& scene, int seed, int seconds) {
    return RunGame("--autoplay --scene " + scene + " --seconds " + std::to_string(seconds) + " --seed " +
                   std::to_string(seed));
}
}  // namespace

void ExpectAutoplayWins(const std::string& scene, int seed, int seconds, int clicks) {
    GameRun run = RunAutoplay(scene, seed, seconds);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.Has("victory", "0")) << run.text;
    EXPECT_TRUE(run.Has("show", scene)) << run.text;
    EXPECT_TRUE(run.Has("won", scene)) << run.text;
    EXPECT_TRUE(run.Has("scene", "SellectScene")) << run.text;
    if (clicks >= 0) {
        EXPECT_EQ(ClicksBeforeShow(run, scene), clicks) << run.text;
    }
}

void ExpectAutoplayWinsWithClicks(const std::string& scene, int seed, int moves, int seconds, bool counterReachesZero) {
    GameRun run = RunAutoplay(scene, seed, seconds);
    EXPECT_EQ(run.exitCode, 0);
    int clicks = 0;
    bool inLevel = false, won = false, back = false, zero = false;
    for (const TraceLine& l : run.trace) {
        if (l.event == "scene") {
            // Level select counts as the return only after the level was entered, so an earlier
            // visit to it is passed over. Stopping here keeps later clicks out of the count.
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
