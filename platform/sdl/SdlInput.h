#pragma once
// Turns SDL's mouse and touch events into the engine's per-step InputFrame, in drawable pixels.

#include <SDL_events.h>

#include <array>

#include "Platform.h"

namespace lh {

// Collects pointer events between two game steps. The first finger down (or the held left mouse button)
// is pointer button 0 and touch slot 0; further fingers take the other slots and are never button 0.
// Mouse events that SDL makes up from touches, and touches it makes up from the mouse, are ignored, so
// one finger is never counted twice.
class SdlInput {
public:
    // The window's size in points and its drawable size in pixels; they differ on a high-DPI screen.
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Takes one event; true when it was pointer input.
    bool Handle(const SDL_Event& event);
    // Lifts every finger and the mouse button, so nothing stays held while the window is away.
    void ReleaseAll();
    // The input for the next step: what went down and up since the last call, and what is held now.
    InputFrame TakeFrame();

private:
    // Who holds a slot: the mouse, or one finger of one touch device.
    struct Holder {
        bool held = false;
        bool mouse = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        Vec2 position;
    };

    void Down(const Holder& who);
    void Move(const Holder& who);
    void Up(const Holder& who);
    int SlotOf(const Holder& who) const;
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromTouch(float x, float y) const;

    std::array<Holder, InputFrame::MaxTouches> slots{};
    Vec2 mouse;
    bool wentDown = false, wentUp = false;
    float scaleX = 1, scaleY = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

}  // namespace lh
