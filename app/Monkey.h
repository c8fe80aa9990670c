#pragma once
// The monkey: a seeded stream of the input a small child makes (taps, bursts of taps, wobbly drags, long
// holds, drags that end off the screen, several fingers at once, presses while items slide in, while the
// hint runs and during the victory show), mixed with quiet spells and with spells of the autoplay player
// so that every level is reached and won now and then. The same seed gives the same input, so the same
// command line replays a run frame for frame.
//
// While it runs it checks what must always hold: no routine ends by an exception; in a level, a quiet
// spell sees the hint finger move; the number of objects and the memory stay bounded. The first broken
// rule is reported with the seed, the frame and the command that replays it.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Random.h"
#include "ScriptedPointer.h"
#include "World.h"

namespace lh {

class Monkey {
public:
    // `replay` is the command line that runs this very game again, shown with a failure.
    Monkey(World& world, uint64_t seed, std::string replay);
    // Checks the frame just stepped, then gives the input of the next one; call once before each step.
    InputFrame NextFrame();
    // Checks the last frame; the failure, if any rule broke during the run.
    const std::optional<std::string>& Finish();
    // One line of figures: game time, actions, autoplay spells, quiet spells checked, levels won.
    std::string Summary() const;

    // Bounds of a healthy game: far above what any scene holds, low enough to catch a pile-up.
    static constexpr size_t MaxObjects = 5000;
    static constexpr long MaxResidentMb = 4096;

private:
    // What the fingers do in one frame.
    struct Touch {
        enum class Kind { Press, Move, Release, Down, Up } kind;
        int finger = 0;
        Vec2 at;
    };
    using Frame = std::vector<Touch>;

    void Check();
    void Fail(const std::string& what);
    void Plan();
    void PlanTap(Vec2 at, int holdFrames);
    void PlanBurst();
    void PlanDrag(bool offScreen);
    void PlanHold();
    void PlanFingers();
    void PlanQuiet(double seconds, bool checkHint);
    void StartAutoplay();
    // A point a child would touch: often on something that can be touched, else anywhere on the screen.
    Vec2 Target();
    Vec2 Anywhere();
    // The point moved onto the screen, at its nearest edge when it lies off it.
    Vec2 OnScreen(Vec2 p) const;
    Vec2 Wobble(Vec2 p, float pixels);
    int Frames(double seconds) const;

    World& world;
    Random rng;
    uint64_t seed;
    std::string replay;
    ScriptedPointer pointer;
    Autoplay autoplay;
    std::deque<Frame> planned;
    int autoplayFrames = 0;  // frames left in the current autoplay spell

    // The quiet spell being checked: the scene it began in and where the finger was then.
    struct QuietCheck {
        std::string scene;
        Vec3 finger;
        bool moved = false;
        int framesLeft = 0;
    };
    std::optional<QuietCheck> quiet;
    std::string scene;
    bool showSeen = false;  // in this scene: a win shows its bubbles, and the finger rests
    int routineFailures = 0;
    std::optional<std::string> failure;

    uint64_t actions = 0, autoplaySpells = 0, quietChecks = 0, shows = 0, scenesSeen = 0;
    std::set<std::string> levelsWon;
};

}  // namespace lh
