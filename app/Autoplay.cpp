#include "Autoplay.h"

#include <algorithm>
#include <cmath>

#include "SceneObject.h"
#include "UiButton.h"
#include "UiImage.h"
#include "shell/LoadingSceneBtn.h"

namespace lh {

namespace {
// The finger rests above the screen in the drag levels and below it in the tap levels.
constexpr float ParkedAbove = 9.0f;
constexpr float ParkedBelow = -5.5f;
// Like a child, the player pops only a few bubbles, one every so often, once they are well in view.
constexpr int BubblesToPop = 5;
constexpr double SecondsBetweenPops = 0.6;
constexpr float BubbleInView = 3.0f;
// In level select the player looks at the buttons for about a second before tapping one, and taps
// again after as long if the tap led nowhere.
constexpr double SecondsBeforeChoosing = 1.0;
}  // namespace

Autoplay::Autoplay(World& w) : world(w), fingers(w.Named("Finger")), bubbles(w.Named("Bubble")) {}

void Autoplay::TapAt(Vec3 p) {
    pointer.PressAt(world.MainCamera(), p);
    releaseNext = true;
}

InputFrame Autoplay::NextFrame() {
    if (world.SceneLoads() != sceneLoads) {
        sceneLoads = world.SceneLoads();
        scene = world.SceneName();
        inLevelSelect = scene == world.Catalogue().levelSelect;
        phase = Phase::Watching;
        run.clear();
        showSeen = false;
        bubblesPopped = 0;
        sceneStart = world.Time();
        nextChoiceTime = sceneStart + SecondsBeforeChoosing;
        if (pointer.Held()) pointer.Release();
    }
    if (releaseNext) {
        pointer.Release();
        releaseNext = false;
        return pointer.TakeFrame();
    }
    if (inLevelSelect) {
        ChooseLevel();
        return pointer.TakeFrame();
    }
    WatchShow();
    if (phase == Phase::Replaying)
        Replay();
    else
        WatchFinger();
    return pointer.TakeFrame();
}

void Autoplay::WatchFinger() {
    SceneObject* finger = nullptr;
    for (const ObjectRef& f : fingers)
        if (SceneObject* o = f.Get(); o && o->ActiveInScene()) {
            finger = o;
            break;
        }
    if (!finger) return;
    Vec3 p = finger->Position();
    bool parked = p.y >= ParkedAbove || p.y <= ParkedBelow;
    if (!parked) {
        run.push_back(p);
        return;
    }
    tapLevel = p.y <= ParkedBelow;
    if (run.empty()) return;
    replay = std::move(run);
    run.clear();
    replayStep = 0;
    phase = Phase::Replaying;
}

void Autoplay::Replay() {
    if (tapLevel) {
        TapAt(replay.back());
        phase = Phase::Watching;
        return;
    }
    if (replayStep == 0) {
        pointer.PressAt(world.MainCamera(), replay.front());
    } else {
        size_t i = std::min(replay.size() - 1, replayStep * replay.size() / ReplayFrames);
        pointer.MoveToWorld(world.MainCamera(), replay[i]);
        if (replayStep >= ReplayFrames) {
            pointer.MoveToWorld(world.MainCamera(), replay.back());
            releaseNext = true;
            phase = Phase::Watching;
        }
    }
    ++replayStep;
}

void Autoplay::ChooseLevel() {
    if (world.Time() < nextChoiceTime) return;
    nextChoiceTime = world.Time() + SecondsBeforeChoosing;
    // The levels come in catalogue order; a button back to the boot scene or to level select is no level.
    const UiImage* next = nullptr;
    int nextLevel = 0;
    for (SceneObject* o : world.Objects()) {
        auto* level = o->Get<LoadingSceneBtn>();
        auto* image = o->Get<UiImage>();
        if (!o->ActiveInScene() || !level || !image || !o->Get<UiButton>()) continue;
        if (level->NameScene < SceneCatalogue::FirstLevel) continue;
        if (won.count(world.Catalogue().SceneAt(level->NameScene))) continue;
        if (!next || level->NameScene < nextLevel) {
            next = image;
            nextLevel = level->NameScene;
        }
    }
    if (!next) return;
    pointer.Press(world.MainCamera().CanvasToScreen(next->Center()));
    releaseNext = true;
}

void Autoplay::WatchShow() {
    // Bubbles are looked at only while they matter: until the show is seen to start, and then when the
    // player is ready for its next pop.
    auto shown = [](const ObjectRef& b) {
        SceneObject* o = b.Get();
        return o && o->ActiveInScene() ? o : nullptr;
    };
    if (!showSeen) {
        if (std::none_of(bubbles.begin(), bubbles.end(), shown)) return;
        showSeen = true;
        won.insert(scene);
        world.Trace("won", scene);
        nextTapTime = world.Time() + SecondsBetweenPops;
    }
    if (bubblesPopped >= BubblesToPop || world.Time() < nextTapTime || pointer.Held()) return;
    for (const ObjectRef& b : bubbles) {
        SceneObject* o = shown(b);
        if (!o) continue;
        Vec3 p = o->Position();
        if (std::abs(p.y) < BubbleInView && std::abs(p.x) < world.MainCamera().HalfWidth() - 1) {
            TapAt(p);
            ++bubblesPopped;
            nextTapTime = world.Time() + SecondsBetweenPops;
            return;
        }
    }
}

}  // namespace lh
