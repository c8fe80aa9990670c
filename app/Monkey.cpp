#include "Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Collider.h"
#include "SceneObject.h"
#include "UiButton.h"
#include "UiImage.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr double Step = 1.0 / 60.0;
// A quiet spell long enough for the idle timer (four quiet seconds, then the run starts) with room for
// the slide-in of a fresh level and a cycle that had just begun.
constexpr double HintQuietSeconds = 10.0;
// In Level8Puzzle the next animal's first hint comes only after the handover: the finished animal walks
// off, the next walks in and its pieces fly out, and then the idle timer runs; 11.3-11.5 s after the
// last piece went in (up to 12.5 s with a piece tapped into place). A quiet spell there outlasts it.
constexpr double Level8HandoverQuietSeconds = 14.0;

// How long a quiet spell must be for the finger to move in it, by what the scene's rules allow.
double HintQuietSecondsIn(const std::string& scene) {
    return scene == "Level8Puzzle" ? Level8HandoverQuietSeconds : HintQuietSeconds;
}
// Autoplay spells: long enough to solve a level now and then, short beside the child's own play.
constexpr double AutoplayMinSeconds = 20.0, AutoplayMaxSeconds = 75.0;
// Memory is read every few seconds of game time: reading it is a file read.
constexpr int MemoryCheckFrames = 600;
// How far a wobbly drag strays from its straight line, in pixels of a 1280-wide screen.
constexpr float WobblePixels = 18.0f;

// The second field of statm counts resident pages. A file that cannot be opened or read gives 0,
// which stays under the bound, so the memory rule then passes.
long ResidentMb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    // Dividing the page size first keeps the product in kilobytes: 262144 pages of 4096 bytes give
    // 262144 * 4 / 1024 = 1024 MB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}
}  // namespace

// The generator starts from the seed mixed with a constant, while the member keeps the number as
// given, since that is what a replay needs.
Monkey::Monkey(World& w, uint64_t seed, std::string replay)
    : world(w), rng(seed ^ 0x6d6f6e6b6579ull), seed(seed), replay(std::move(replay)), autoplay(w) {}

// At least one frame, because a spell of 0 frames would count as no spell at all. 0.2 s gives 12
// frames.
int Monkey::Frames(double seconds) const { return std::max(1, static_cast<int>(std::lround(seconds / Step))); }

Vec2 Monkey::OnScreen(Vec2 p) const {
    const Camera& c = world.MainCamera();
    return {std::clamp(p.x, 0.0f, static_cast<float>(c.ScreenWidth() - 1)),
            std::clamp(p.y, 0.0f, static_cast<float>(c.ScreenHeight() - 1))};
}

Vec2 Monkey::Anywhere() {
    const Camera& c = world.MainCamera();
    // Braced initialisers run left to right, so x is drawn before y under any compiler and a seed
    // keeps its meaning.
    return {rng.Range(0.0f, static_cast<float>(c.ScreenWidth())), rng.Range(0.0f, static_cast<float>(c.ScreenHeight()))};
}

Vec2 Monkey::Target() {
    if (rng.Range(0, 3) == 0) return Anywhere();
    // Things a child sees and reaches for: whatever carries a collider, and the buttons; only on the
    // screen, where a finger can touch.
    std::vector<Vec2> things;
    const Camera& c = world.MainCamera();
    const float w = static_cast<float>(c.ScreenWidth()), h = static_cast<float>(c.ScreenHeight());
    auto seen = [&](Vec2 p) {
        if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) things.push_back(p);
    };
    for (SceneObject* o : world.Objects()) {
        if (!o->ActiveInScene()) continue;
        if (o->Get<Collider>()) seen(c.WorldToScreen(o->Position()));
        if (auto* image = o->Get<UiImage>(); image && o->Get<UiButton>()) seen(c.CanvasToScreen(image->Center()));
    }
    if (things.empty()) return Anywhere();
    return OnScreen(Wobble(things[static_cast<size_t>(rng.Range(0, static_cast<int>(things.size())))], 25.0f));
}

// Strays up to the given distance on each axis, scaled with the screen: 18 pixels become 36 on a
// screen 2560 wide. The result is not clamped, so it can fall outside the screen.
Vec2 Monkey::Wobble(Vec2 p, float pixels) {
    float scale = static_cast<float>(world.MainCamera().ScreenWidth()) / 1280.0f;
    return {p.x + rng.Range(-pixels, pixels) * scale, p.y + rng.Range(-pixels, pixels) * scale};
}

// Empty frames keep the finger down: holdFrames 4 queues a press, three empty frames and the
// release. With 1 the release follows in the very next frame.
void Monkey::PlanTap(Vec2 at, int holdFrames) {
    planned.push_back({{Touch::Kind::Press, 0, at}});
    for (int i = 1; i < holdFrames; ++i) planned.emplace_back();
    planned.push_back({{Touch::Kind::Release, 0, at}});
}

void Monkey::PlanBurst() {
    int taps = rng.Range(3, 9);
    Vec2 around = Target();
    for (int i = 0; i < taps; ++i) {
        PlanTap(OnScreen(Wobble(around, 60.0f)), rng.Range(1, 4));
        for (int gap = rng.Range(0, 3); gap > 0; --gap) planned.emplace_back();
    }
}

void Monkey::PlanDrag(bool offScreen) {
    Vec2 from = Target(), to = Target();
    if (offScreen) {
        const Camera& c = world.MainCamera();
        float w = static_cast<float>(c.ScreenWidth()), h = static_cast<float>(c.ScreenHeight());
        // Only one coordinate is pushed past an edge and the other keeps its target, so the drag
        // leaves by a single side. At width 1280, case 1 ends between 1285 and 1480.
        switch (rng.Range(0, 4)) {
            case 0: to = {-rng.Range(5.0f, 200.0f), to.y}; break;
            case 1: to = {w + rng.Range(5.0f, 200.0f), to.y}; break;
            case 2: to = {to.x, -rng.Range(5.0f, 200.0f)}; break;
            default: to = {to.x, h + rng.Range(5.0f, 200.0f)}; break;
        }
    }
    int frames = rng.Range(15, 100);
    planned.push_back({{Touch::Kind::Press, 0, from}});
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        // The last move skips the wobble so that the drag arrives exactly where the release is
        // planned.
        planned.push_back({{Touch::Kind::Move, 0, i == frames ? to : Wobble(p, WobblePixels)}});
    }
    planned.push_back({{Touch::Kind::Release, 0, to}});
}

void Monkey::PlanHold() {
    Vec2 at = Target();
    planned.push_back({{Touch::Kind::Press, 0, at}});
    for (int i = Frames(rng.Range(2.0f, 7.0f)); i > 0; --i)
        planned.push_back({{Touch::Kind::Move, 0, Wobble(at, 4.0f)}});
    planned.push_back({{Touch::Kind::Release, 0, at}});
}

// Finger 0 is the main pointer, with Press, Move and Release; the others use Down and Up under
// their own numbers. They land one per frame, and only finger 0 moves.
void Monkey::PlanFingers() {
    int fingers = rng.Range(2, 6);
    std::vector<Vec2> at;
    for (int f = 0; f < fingers; ++f) at.push_back(Target());
    planned.push_back({{Touch::Kind::Press, 0, at[0]}});
    for (int f = 1; f < fingers; ++f) planned.push_back({{Touch::Kind::Down, f, at[static_cast<size_t>(f)]}});
    for (int i = rng.Range(10, 60); i > 0; --i) planned.push_back({{Touch::Kind::Move, 0, Wobble(at[0], 30.0f)}});
    // The fingers lift in any order, the first one among them.
    std::vector<int> order;
    for (int f = 0; f < fingers; ++f) order.push_back(f);
    // Shuffles from the back. The bound i + 1 lets an entry stay in place, which keeps every order
    // possible.
    for (int i = fingers - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(rng.Range(0, i + 1))]);
    for (int f : order)
        planned.push_back({f == 0 ? Touch{Touch::Kind::Release, 0, at[0]} : Touch{Touch::Kind::Up, f, {}}});
}

void Monkey::PlanQuiet(double seconds, bool checkHint) {
    int frames = Frames(seconds);
    for (int i = 0; i < frames; ++i) planned.emplace_back();
    if (!checkHint) return;
    SceneObject* finger = world.FindActive("Finger");
    if (!finger) return;
    // The count equals the queued empty frames. Check lowers it once per stepped frame, so it
    // reaches 0 just before the next action is planned and no touch falls inside the watched
    // spell.
    quiet = QuietCheck{world.SceneName(), finger->Position(), false, frames};
}

void Monkey::StartAutoplay() {
    autoplayFrames = Frames(rng.Range(static_cast<float>(AutoplayMinSeconds), static_cast<float>(AutoplayMaxSeconds)));
    ++autoplaySpells;
    world.Trace("monkey", "autoplay " + std::to_string(autoplayFrames) + " frames");
}

void Monkey::Plan() {
    ++actions;
    // A fresh scene (items sliding in) and a starting show draw a burst of taps at once.
    if (world.SceneName() != scene) {
        scene = world.SceneName();
        showSeen = false;
        ++scenesSeen;
        if (rng.Range(0, 2) == 0) return PlanBurst();
    }
    int roll = rng.Range(0, 100);
    const char* what = "";
    if (roll < 22) {
        what = "tap";
        PlanTap(Target(), rng.Range(1, 8));
    } else if (roll < 32) {
        what = "burst";
        PlanBurst();
    } else if (roll < 50) {
        what = "drag";
        PlanDrag(false);
    } else if (roll < 56) {
        what = "drag off screen";
        PlanDrag(true);
    } else if (roll < 62) {
        what = "hold";
        PlanHold();
    } else if (roll < 68) {
        what = "fingers";
        PlanFingers();
    } else if (roll < 80) {
        what = "pause";
        PlanQuiet(rng.Range(0.2f, 2.5f), false);
    } else if (roll < 90) {
        what = "quiet";
        PlanQuiet(HintQuietSecondsIn(scene), true);
    } else {
        what = "autoplay";
        return StartAutoplay();
    }
    world.Trace("monkey", what);
}

void Monkey::Fail(const std::string& what) {
    // Only the first broken rule is kept, as later ones may merely follow from it.
    if (failure) return;
    char head[160];
    // A long scene name is cut to fit the buffer; the message and the replay command are appended
    // afterwards in full.
    std::snprintf(head, sizeof head, "monkey seed %llu, frame %llu (%.3f s, scene %s): ",
                  static_cast<unsigned long long>(seed), static_cast<unsigned long long>(world.FrameNumber()),
                  world.Time(), world.SceneName().c_str());
    failure = std::string(head) + what + "; replay: " + replay;
}

void Monkey::Check() {
    if (world.RoutineFailures() != routineFailures) {
        routineFailures = world.RoutineFailures();
        Fail("a routine ended by an exception (see the log line before)");
    }
    std::vector<SceneObject*> objects = world.Objects();
    if (objects.size() > MaxObjects)
        Fail(std::to_string(objects.size()) + " objects in the scene, more than " + std::to_string(MaxObjects));
    if (world.FrameNumber() % MemoryCheckFrames == 0)
        if (long mb = ResidentMb(); mb > MaxResidentMb)
            Fail(std::to_string(mb) + " MB resident, more than " + std::to_string(MaxResidentMb));
    SceneObject* finger = world.FindActive("Finger");
    bool show = finger && WinBobbles::Victory <= 0;
    for (SceneObject* o : objects)
        if (o->ActiveInScene() && o->Name() == "Bubble") show = true;
    if (show && !showSeen && world.SceneName() == scene) {
        showSeen = true;
        ++shows;
        levelsWon.insert(scene);
    }
    if (!quiet) return;
    if (world.SceneName() != quiet->scene || showSeen || !finger) {
        quiet.reset();  // the level was left or won: the finger rests for good
        return;
    }
    if (finger->Position() != quiet->finger) quiet->moved = true;
    if (--quiet->framesLeft > 0) return;
    ++quietChecks;
    if (!quiet->moved)
        Fail("the hint finger did not move in " + std::to_string(static_cast<int>(HintQuietSecondsIn(quiet->scene))) +
             " quiet seconds in a level");
    quiet.reset();
}

InputFrame Monkey::NextFrame() {
    // Before the first step there is no frame to check.
    if (world.FrameNumber() > 0) Check();
    // The player watches every frame, so it knows the finger's run when its turn comes.
    InputFrame played = autoplay.NextFrame();
    // Plan may start a spell and leave the queue empty. The branch below then returns first, so
    // front() is never called on an empty queue.
    if (autoplayFrames == 0 && planned.empty()) Plan();
    if (autoplayFrames > 0) {
        // The spell ends with every finger up, whatever the player was doing.
        if (--autoplayFrames == 0 && played.buttonHeld) {
            played.buttonUp = true;
            played.buttonHeld = false;
            played.touchCount = 0;
        }
        return played;
    }
    Frame ops = std::move(planned.front());
    planned.pop_front();
    for (const Touch& t : ops) {
        switch (t.kind) {
            case Touch::Kind::Press: pointer.Press(t.at); break;
            case Touch::Kind::Move: pointer.MoveTo(t.at); break;
            case Touch::Kind::Release: pointer.Release(); break;
            case Touch::Kind::Down: pointer.TouchDown(t.finger, t.at); break;
            case Touch::Kind::Up: pointer.TouchUp(t.finger); break;
        }
    }
    return pointer.TakeFrame();
}

const std::optional<std::string>& Monkey::Finish() {
    // NextFrame checks a frame only when the next one is asked for, so the last step is checked
    // here. A quiet spell cut short by the end of the run is not judged.
    Check();
    return failure;
}

std::string Monkey::Summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "monkey seed %llu: %.0f s of game time, %llu actions, %llu autoplay spells, %llu quiet spells "
                  "checked, %llu scenes entered, %llu shows; won:",
                  static_cast<unsigned long long>(seed), world.Time(), static_cast<unsigned long long>(actions),
                  static_cast<unsigned long long>(autoplaySpells), static_cast<unsigned long long>(quietChecks),
                  static_cast<unsigned long long>(scenesSeen), static_cast<unsigned long long>(shows));
    // The names are added outside the fixed buffer, so any number of levels fits. The set lists
    // them once each, in sorted order.
    std::string out = line;
    for (auto& name : levelsWon) out += " " + name;
    return out;
}

}  // namespace lh
