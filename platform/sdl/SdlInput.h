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
// A small child often rests a palm or a wrist on the screen while reaching with a finger. Button 0
// passes from its finger to another one when
// - the game used nothing of its press (no item, no button: the window says so after each step), and
//   another finger touches, however far the first one has crept meanwhile; or
// - it has not moved, and another finger starts moving or taps.
// Button 0 is then let go where the resting finger lies (a release marked as taken over, no tap), and one
// step later it goes down where the other finger first touched, so the level sees an ordinary press
// there. A finger that has moved after a press the game used is dragging, and keeps button 0 whatever
// other fingers do. Moving means travelling the drag slop, about 9 mm on the screen.
class SdlInput {
public:
    // The window's size in points and its drawable size in pixels; they differ on a high-DPI screen.
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // The screen's density in drawable pixels per millimetre; 0 when the display does not tell.
    void SetPixelsPerMm(float pixelsPerMm);
    // After a step: whether the game used the press this input last handed it (World::PressClaimed).
    void PressUsed(bool used);
    // How far a finger travels, in drawable pixels, before it counts as moving.
    float Slop() const { return DragSlopPixels(pixelsPerMm, pixelWidth, pixelHeight); }
    // Takes one event; true when it was pointer input.
    bool Handle(const SDL_Event& event);
    // Lifts every finger and the mouse button, so nothing stays held while the window is away.
    void ReleaseAll();
    // The input for the next step: what went down and up since the last call, and what is held now.
    InputFrame TakeFrame();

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
        bool unused = false;  // its press reached the game and the game used nothing of it
        int steps = 0;        // steps it has been down
        int order = 0;        // the how-manieth finger down, to find the latest
    };

    void Down(const Holder& who);
    void Move(const Holder& who);
    void Up(const Holder& who);
    int SlotOf(const Holder& who) const;
    // True when button 0 is held by a finger that has not moved, so another finger may take it over.
    bool OwnerResting() const;
    // True when button 0 is held by a finger whose press the game did not use.
    bool OwnerUnused() const;
    // A finger down beside the owner that may take button 0 over; the latest one, or -1.
    int LatestOther() const;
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
    bool takenOver = false;    // this step's release is a resting finger's, taken over
    int awaitingUse = -1;      // the slot whose press the last frame handed on; the game's use is due
    int downs = 0;
    float pixelsPerMm = 0;
    float scaleX = 1, scaleY = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

}  // namespace lh
