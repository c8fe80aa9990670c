#pragma once
// The toddler: a player with a small child's hands, to measure how forgiving each level is. It waits for
// the hint finger as the autoplay player does and makes the move the finger showed, but with the motor
// noise of a two-to-three-year-old, in centimetres of the screen it plays on: its aim is off at the press
// and at the release, its drags wobble, it lifts early, it taps the item and then its place where it
// should drag, a resting palm or a second finger lands, and while it waits it sometimes taps anywhere. The same seed plays the same game.
//
// Each level it plays ends with one report, on standard error and in the trace:
// `toddler LEVEL SECONDS ATTEMPTS SUCCESSES` when the level's show starts, and the same with `timeout`
// after it when the level was not won within the time limit (the run then ends, see GaveUp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Autoplay.h"
#include "Random.h"
#include "ScriptedPointer.h"
#include "World.h"

namespace lh {

// How a small child's hand differs from a perfect one. Every figure is a rough reading of what studies of
// two- and three-year-olds on touch screens report (summarised beside each), not a fit to any data set;
// change them here to model an older or a younger child.
struct ToddlerHand {
    // Aim at the press and at the release: a normal spread around the intended point. About a quarter of
    // 2-3-year-olds tap where they mean to (within a few millimetres); a spread of 0.8 cm puts most taps
    // within 1.5 cm of it, as observed on tablets.
    double aimSigmaCm = 0.8;
    // A drag strays sideways from the straight line by up to this much (slow, bumpy strokes at 2-4).
    double wobbleCm = 0.4;
    // Of every drag: the finger comes off part way (dragging is motorically hard before four).
    double earlyLiftChance = 0.15;
    // Of every drag: the child taps the item and then, as the finger's stroke ends, its place, instead of
    // dragging it (taps come years before drags).
    double tapInsteadChance = 0.2;
    // Of every move: a palm or wrist rests on the screen's lower edge meanwhile, creeping a little.
    double palmChance = 0.1;
    double palmCreepCm = 1.5;
    // Of every drag: a second finger touches the screen for a moment.
    double secondFingerChance = 0.05;
    // While it waits for the hint: stray taps anywhere on the screen, per second.
    double idleTapsPerSecond = 0.15;
    // A level not won in this much game time is given up and reported, never waited on for ever.
    double levelSeconds = 600;

    // Every noise figure times `noise` (0 gives the perfect autoplay player); the time limit stays.
    ToddlerHand Scaled(double noise) const;
};

class Toddler {
public:
    // `screenInches` is the diagonal of the screen it plays on; with the screen's size in pixels it gives
    // the pixels in a centimetre.
    Toddler(World& world, uint64_t seed, ToddlerHand hand, double screenInches);
    // The input of the next frame; call once before each step.
    InputFrame NextFrame();
    // What the child hears, from the trace: a success click counts for the move it came in.
    void Heard(std::string_view event, std::string_view details);
    // True once a level was given up: the run should end.
    bool GaveUp() const { return gaveUp; }
    double PixelsPerCm() const { return pixelsPerCm; }

private:
    enum class Mode { Waiting, StrayTap, Moving, Lifted, PlaceTap };
    enum class Move { Drag, EarlyLift, TapInstead, Tap };

    void EnterScene();
    bool Playing() const;
    void Report(bool timeout);
    void BeginMove(const InputFrame& coachFrame);
    void FollowMove(const InputFrame& coachFrame);
    void EndMove();
    void PalmStep();
    Vec2 Aim();
    float Normal();
    bool Chance(double p);
    Vec2 Clamp(Vec2 screen) const;

    World& world;
    ToddlerHand hand;
    double pixelsPerCm;
    Random rng;
    Autoplay coach;  // sees the hint and knows the perfect move; the toddler's hand makes it
    ScriptedPointer pointer;

    std::string scene;
    double levelStart = 0;
    int attempts = 0, successes = 0;
    bool reported = false, gaveUp = false;

    Mode mode = Mode::Waiting;
    Move move = Move::Drag;
    Vec2 pressError, releaseError;
    int frame = 0;        // frames into the move
    int liftFrame = 0;    // the frame an early lift comes in
    float wobblePhase = 0, wobbleTurns = 1;
    bool heardClick = false;
    double moveEnd = -1;  // when the last move's finger came up; a click just after it still counts
    // A resting palm (finger 1) and a second finger (finger 2) during a move.
    bool palmDown = false;
    Vec2 palmAt, palmCreep;
    int secondFingerFrom = -1, secondFingerTo = -1;
    Vec2 secondFingerAt;
};

}  // namespace lh
