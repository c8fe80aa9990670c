#pragma once
// The autoplay player: a black box that plays like a patient child. It watches only what a child sees:
// the hint finger (the object named "Finger"), the bubbles of the victory show and, in level select, the
// level buttons. When a finger run ends it presses where the run started, drags along it and releases
// where it ended (in the tap levels, whose finger rests below the screen, it taps where the run ended).

#include <set>
#include <string>
#include <vector>

#include "Ref.h"
#include "ScriptedPointer.h"
#include "World.h"

namespace lh {

class Autoplay {
public:
    explicit Autoplay(World& world);
    // The input of the next frame; call once before each step.
    InputFrame NextFrame();
    const std::set<std::string>& Won() const { return won; }
    // True while the player is making a move the finger showed, or makes one in the next frame (the
    // finger's run just ended).
    bool MoveComing() const { return phase == Phase::Replaying; }
    // The finger's moves in this level are taps where it ends (the tap levels), not drags.
    bool TapMoves() const { return tapLevel; }
    // A drag is replayed in this many frames after its press, quick but visible.
    static constexpr size_t ReplayFrames = 24;

private:
    enum class Phase { Watching, Replaying };
    void WatchFinger();
    void WatchShow();
    void ChooseLevel();
    void Replay();
    void TapAt(Vec3 world);

    World& world;
    ScriptedPointer pointer;
    Phase phase = Phase::Watching;
    std::string scene;
    uint64_t sceneLoads = ~uint64_t{0};
    bool inLevelSelect = false;
    std::vector<Vec3> run;     // the finger's positions during the current run
    std::vector<Vec3> replay;  // the run being replayed
    size_t replayStep = 0;
    bool tapLevel = false;
    bool showSeen = false;
    int bubblesPopped = 0;
    double nextTapTime = 0;
    double sceneStart = 0;
    double nextChoiceTime = 0;  // in level select, when the player taps a level button
    bool releaseNext = false;
    std::set<std::string> won;
    // The objects the player watches, kept by the world as they come and go.
    const std::vector<ObjectRef>& fingers;  // named "Finger", in scene order
    const std::vector<ObjectRef>& bubbles;  // named "Bubble", in scene order
};

}  // namespace lh
