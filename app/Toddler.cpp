#include "Toddler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "SceneObject.h"

namespace lh {

namespace {
constexpr double Step = 1.0 / 60.0;
// A click this soon after the finger came up still belongs to that move (a drop's rules may answer a
// frame or two late, a tap level's answer comes with the tap).
constexpr double ClickAfterMoveSeconds = 1.0;
// A resting palm lies within this band above the screen's lower edge.
constexpr float PalmBandCm = 1.5f;
// A second finger stays down for this many frames.
constexpr int SecondFingerMinFrames = 6, SecondFingerMaxFrames = 30;
// A drag's wobble makes between one and this many sideways swings over the stroke.
constexpr float MaxWobbleTurns = 3.0f;
}  // namespace

ToddlerHand ToddlerHand::Scaled(double noise) const {
    ToddlerHand h = *this;
    auto chance = [noise](double p) { return std::clamp(p * noise, 0.0, 1.0); };
    h.aimSigmaCm *= noise;
    h.wobbleCm *= noise;
    h.palmCreepCm *= noise;
    h.idleTapsPerSecond *= noise;
    h.earlyLiftChance = chance(earlyLiftChance);
    h.tapInsteadChance = chance(tapInsteadChance);
    h.palmChance = chance(palmChance);
    h.secondFingerChance = chance(secondFingerChance);
    return h;
}

Toddler::Toddler(World& w, uint64_t seed, ToddlerHand h, double screenInches)
    : world(w),
      hand(h),
      pixelsPerCm(std::hypot(w.MainCamera().ScreenWidth(), w.MainCamera().ScreenHeight()) / (screenInches * 2.54)),
      rng(seed ^ 0x746f64646c6572ull),
      coach(w) {}

float Toddler::Normal() {
    // Box and Muller: two uniform draws give one normal one; the first is kept off zero for the logarithm.
    float u = std::max(rng.Range(0.0f, 1.0f), 1e-7f), v = rng.Range(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * std::numbers::pi_v<float> * v);
}

bool Toddler::Chance(double p) { return p > 0 && rng.Range(0.0f, 1.0f) < p; }

Vec2 Toddler::Aim() {
    auto sigma = static_cast<float>(hand.aimSigmaCm * pixelsPerCm);
    return {Normal() * sigma, Normal() * sigma};
}

Vec2 Toddler::Clamp(Vec2 p) const {
    const Camera& c = world.MainCamera();
    return {std::clamp(p.x, 0.0f, static_cast<float>(c.ScreenWidth() - 1)),
            std::clamp(p.y, 0.0f, static_cast<float>(c.ScreenHeight() - 1))};
}

void Toddler::EnterScene() {
    scene = world.SceneName();
    levelStart = world.Time();
    attempts = successes = 0;
    reported = false;
}

// A level is any scene with a hint finger; it is played until its show starts.
bool Toddler::Playing() const { return world.FindActive("Finger") && !coach.Won().count(scene); }

void Toddler::Report(bool timeout) {
    reported = true;
    char line[200];
    std::snprintf(line, sizeof line, "%s %.3f %d %d%s", scene.c_str(), world.Time() - levelStart, attempts, successes,
                  timeout ? " timeout" : "");
    world.Trace("toddler", line);
    std::fprintf(stderr, "toddler %s\n", line);
    if (timeout) gaveUp = true;
}

InputFrame Toddler::NextFrame() {
    InputFrame coached = coach.NextFrame();
    if (world.SceneName() != scene) EnterScene();
    bool level = world.FindActive("Finger") != nullptr;
    if (level && !reported && coach.Won().count(scene)) Report(false);
    if (level && !reported && world.Time() - levelStart >= hand.levelSeconds) Report(true);
    // Outside the levels (and in a level's show) the hand is the coach's, once the toddler's is off the screen.
    if (mode == Mode::Waiting && !palmDown && (!Playing() || reported)) return coached;

    switch (mode) {
        case Mode::Waiting:
            if (coached.buttonDown) {
                BeginMove(coached);
            } else if (!coached.buttonHeld && !coached.buttonUp && !coach.MoveComing() &&
                       Chance(hand.idleTapsPerSecond * Step)) {
                // The coach will not press in the next frame, so the stray tap's release has it to itself.
                const Camera& c = world.MainCamera();
                pointer.Press({rng.Range(0.0f, static_cast<float>(c.ScreenWidth() - 1)),
                               rng.Range(0.0f, static_cast<float>(c.ScreenHeight() - 1))});
                mode = Mode::StrayTap;
            }
            break;
        case Mode::StrayTap:
            pointer.Release();
            mode = Mode::Waiting;
            break;
        case Mode::Moving:
        case Mode::Lifted:
        case Mode::PlaceTap: FollowMove(coached); break;
    }
    PalmStep();
    return pointer.TakeFrame();
}

void Toddler::BeginMove(const InputFrame& coached) {
    ++attempts;
    heardClick = false;
    frame = 0;
    pressError = Aim();
    releaseError = Aim();
    if (coach.TapMoves()) {
        move = Move::Tap;
    } else if (Chance(hand.tapInsteadChance)) {
        move = Move::TapInstead;
    } else if (Chance(hand.earlyLiftChance)) {
        move = Move::EarlyLift;
        liftFrame = rng.Range(static_cast<int>(Autoplay::ReplayFrames) * 3 / 10,
                              static_cast<int>(Autoplay::ReplayFrames) * 9 / 10 + 1);
    } else {
        move = Move::Drag;
    }
    wobblePhase = rng.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    wobbleTurns = rng.Range(1.0f, MaxWobbleTurns);
    if (Chance(hand.palmChance)) {
        const Camera& c = world.MainCamera();
        auto band = static_cast<float>(PalmBandCm * pixelsPerCm);
        palmDown = true;
        palmAt = {rng.Range(0.0f, static_cast<float>(c.ScreenWidth() - 1)),
                  static_cast<float>(c.ScreenHeight() - 1) - rng.Range(0.0f, band)};
        float creep = rng.Range(0.0f, static_cast<float>(hand.palmCreepCm * pixelsPerCm));
        float angle = rng.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        palmCreep = {creep * std::cos(angle), creep * std::sin(angle)};
        pointer.TouchDown(1, palmAt);
    }
    secondFingerFrom = secondFingerTo = -1;
    if (move != Move::Tap && Chance(hand.secondFingerChance)) {
        secondFingerFrom = rng.Range(1, static_cast<int>(Autoplay::ReplayFrames));
        secondFingerTo = secondFingerFrom + rng.Range(SecondFingerMinFrames, SecondFingerMaxFrames + 1);
        secondFingerAt = Clamp({coached.mouse.x + Aim().x * 3, coached.mouse.y + Aim().y * 3});
    }
    pointer.Press(Clamp({coached.mouse.x + pressError.x, coached.mouse.y + pressError.y}));
    mode = Mode::Moving;
}

void Toddler::FollowMove(const InputFrame& coached) {
    ++frame;
    if (frame == secondFingerFrom) pointer.TouchDown(2, secondFingerAt);
    if (frame == secondFingerTo) pointer.TouchUp(2);
    if (mode == Mode::PlaceTap) {
        pointer.Release();
        EndMove();
        return;
    }
    if (mode == Mode::Lifted) {
        // The finger is off; the coach's stroke runs out unseen, and a tapping child taps where it ends.
        if (!coached.buttonUp && coached.buttonHeld) return;
        if (move != Move::TapInstead) return EndMove();
        pointer.Press(Clamp({coached.mouse.x + releaseError.x, coached.mouse.y + releaseError.y}));
        mode = Mode::PlaceTap;
        return;
    }
    if (coached.buttonUp || !coached.buttonHeld) {
        pointer.MoveTo(Clamp({coached.mouse.x + releaseError.x, coached.mouse.y + releaseError.y}));
        pointer.Release();
        EndMove();
        return;
    }
    if (move == Move::TapInstead || (move == Move::EarlyLift && frame >= liftFrame)) {
        pointer.Release();
        mode = Mode::Lifted;
        moveEnd = world.Time();
        return;
    }
    // The aim drifts from the press's error to the release's as the stroke goes, swinging sideways.
    float t = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(Autoplay::ReplayFrames));
    auto sway = static_cast<float>(hand.wobbleCm * pixelsPerCm) *
                std::sin(wobblePhase + 2.0f * std::numbers::pi_v<float> * wobbleTurns * t) * std::sin(std::numbers::pi_v<float> * t);
    Vec2 error{pressError.x + (releaseError.x - pressError.x) * t, pressError.y + (releaseError.y - pressError.y) * t};
    pointer.MoveTo(Clamp({coached.mouse.x + error.x + sway, coached.mouse.y + error.y - sway}));
}

void Toddler::EndMove() {
    if (mode != Mode::Lifted) moveEnd = world.Time();
    mode = Mode::Waiting;
    if (palmDown) {
        pointer.TouchUp(1);
        palmDown = false;
    }
    pointer.TouchUp(2);
}

void Toddler::PalmStep() {
    if (!palmDown) return;
    float t = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(Autoplay::ReplayFrames));
    pointer.TouchDown(1, Clamp({palmAt.x + palmCreep.x * t, palmAt.y + palmCreep.y * t}));
}

void Toddler::Heard(std::string_view event, std::string_view details) {
    if (event != "sound" || details != "click" || heardClick || attempts == 0) return;
    bool duringMove = mode != Mode::Waiting && mode != Mode::StrayTap;
    if (!duringMove && world.Time() - moveEnd > ClickAfterMoveSeconds) return;
    heardClick = true;
    ++successes;
}

}  // namespace lh
