#pragma once
// Turns SDL's mouse and touch events into the engine's per-step InputFrame, in drawable pixels.

#include <SDL_events.h>

#include <array>

#include "Platform.h"

namespace lh {

// Collects pointer events between two game steps. The first finger down (or the held left mouse button)
// is pointer button 0 and the first touch; further fingers are touches after it and not button 0.
// Mouse events that SDL makes up from touches, and touches it makes up from the mouse, are ignored, so
// one finger is never counted twice.
//
// A small child often rests a palm or a wrist on the screen while reaching with a finger. A finger that
// holds button 0 without having moved counts as resting once another finger starts moving or taps:
// button 0 is let go where the resting finger lies, and one step later it goes down where the other
// finger first touched, so the level sees an ordinary press there. A finger that has moved is dragging,
// and keeps button 0 whatever other fingers do.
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

    // How far a finger travels, as a share of the screen's shorter side, before it counts as moving
    // rather than resting (about 4 mm on a 10-inch tablet): touch points wobble under a still palm.
    static constexpr float MoveSlop = 0.03f;
    // A finger lifted within this many steps (half a second) without moving was a tap.
    static constexpr int TapSteps = 30;

private:
    // Who holds a slot: the mouse, or one finger of one touch device.
    struct Holder {
        bool held = false;
        bool mouse = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        Vec2 position;
        Vec2 start;           // where it went down
        bool moved = false;   // has travelled more than the slop since it went down
        bool rested = false;  // lost button 0 as a resting finger, and never takes it again
        int steps = 0;        // steps it has been down
    };

    void Down(const Holder& who);
    void Move(const Holder& who);
    void Up(const Holder& who);
    int SlotOf(const Holder& who) const;
    // True when button 0 is held by a finger that has not moved, so another finger may take it over.
    bool OwnerResting() const;
    void HandOver(int heir, bool lifted);
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromTouch(float x, float y) const;

    std::array<Holder, InputFrame::MaxTouches> slots{};
    int owner = -1;  // the slot that holds button 0
    // Button 0 passes from a resting finger to another over two steps: the step being collected lets
    // go of it, the next one presses where the heir first touched.
    int heir = -1;
    Vec2 heirPoint;
    bool heirLifted = false;  // the heir tapped: its press and release come in the same step
    Vec2 mouse;
    bool wentDown = false, wentUp = false;
    bool pressAtHeir = false;  // this step's press is the heir's, at heirPoint
    float scaleX = 1, scaleY = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

}  // namespace lh
