#pragma once
// What a front end gives the engine (input, sound output) and takes from it (the list of things to draw).

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Assets.h"
#include "Math.h"

namespace lh {

// The pointer as the front end saw it during one frame, in screen pixels with the origin at the top left.
// Button 0 is the mouse's left button or the first touch.
struct InputFrame {
    static constexpr int MaxTouches = 10;
    bool buttonDown = false;  // went down this frame
    bool buttonUp = false;    // went up this frame
    bool buttonHeld = false;  // is down at the end of the frame
    Vec2 mouse;
    int touchCount = 0;
    std::array<Vec2, MaxTouches> touches{};
    // Button 0 went up this frame because another finger took it over from a resting one, not because a
    // finger lifted: the release ends a press, but it is no tap.
    bool buttonTakenOver = false;
    // How far, in pixels, a pointer travels from where it went down before it counts as dragging rather
    // than resting or tapping; 0 when the front end does not say, and the world fills in DragSlopPixels.
    float dragSlop = 0;
};

// A fingertip's wobble and a small child's unsteady tap stay within about 9 mm; a drag goes further.
constexpr float DragSlopMm = 9.0f;
// Without the screen's density, the slop is this share of the screen's shorter side: 9 mm on a 10-inch
// tablet, 4 mm on a 6.5-inch phone, more on a desktop monitor.
constexpr float DragSlopShare = 0.06f;
// Densities outside this range (pixels per millimetre) are a display's guess, not a measurement.
constexpr float LeastPixelsPerMm = 2.0f, MostPixelsPerMm = 40.0f;

// The drag slop in pixels for a screen of `pixelsPerMm` (0 or a guess out of range: unknown), `width`
// by `height` pixels.
inline float DragSlopPixels(float pixelsPerMm, int width, int height) {
    if (pixelsPerMm >= LeastPixelsPerMm && pixelsPerMm <= MostPixelsPerMm) return DragSlopMm * pixelsPerMm;
    return DragSlopShare * static_cast<float>(std::max(std::min(width, height), 1));
}

// One picture to draw. World items are in world units; screen-space items (the user interface) in
// canvas pixels of a 1920 x 1080 layout measured from the screen's centre, y up.
struct DrawItem {
    SpriteId sprite;
    Vec2 center;
    Vec2 size;           // full width and height, after scale
    float angle = 0;     // degrees, counter-clockwise
    Color color;
    bool screenSpace = false;
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    std::vector<DrawItem> items;  // in drawing order, back to front
    Vec2 cameraCenter;
    float cameraHalfHeight = 5;
    Color clear{0.53f, 0.81f, 0.92f, 1};
    bool operator==(const DrawList&) const = default;
};

// Sound output. Ids name audio sources; a source's mute flag silences what that source plays, and
// nothing else. A front end without a device plays silently.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A one-shot play: overlaps earlier plays of the same source.
    virtual void PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) = 0;
    // The source's own clip, replacing what that source plays as its own; loops when asked.
    virtual void PlayOwn(uint64_t source, SoundId clip, float volume, bool loop, bool muted) = 0;
    virtual void SetMuted(uint64_t source, bool muted) = 0;
    // The source is gone: its own clip stops; one-shot plays finish.
    virtual void Release(uint64_t source) = 0;
    // Game time stood still (the app went to the background) or goes on again.
    virtual void SetPaused(bool) {}
};

class SilentAudio : public AudioOut {
public:
    void PlayOnce(uint64_t, SoundId, float, bool) override {}
    void PlayOwn(uint64_t, SoundId, float, bool, bool) override {}
    void SetMuted(uint64_t, bool) override {}
    void Release(uint64_t) override {}
};

}  // namespace lh
