#pragma once
// A pointer driven by a script instead of a person: presses, moves and releases at screen points, and
// further fingers. Each frame it hands the world what happened since the last frame.

#include <array>

#include "Camera.h"
#include "Platform.h"

namespace lh {

class ScriptedPointer {
public:
    // The first finger (and so pointer button 0) goes down at a screen point.
    void Press(Vec2 screen);
    void MoveTo(Vec2 screen);
    void Release();
    // Further fingers, 1 and up; they never count as button 0.
    void TouchDown(int finger, Vec2 screen);
    void TouchUp(int finger);
    bool Held() const { return down[0]; }

    // World-point forms, through the main camera.
    void PressAt(const Camera& c, Vec3 world) { Press(c.WorldToScreen(world)); }
    void MoveToWorld(const Camera& c, Vec3 world) { MoveTo(c.WorldToScreen(world)); }

    // This frame's input; the went-down and went-up flags are cleared for the next frame.
    InputFrame TakeFrame();

private:
    std::array<bool, InputFrame::MaxTouches> down{};
    std::array<Vec2, InputFrame::MaxTouches> position{};
    Vec2 mouse;
    bool wentDown = false, wentUp = false;
    int fingersDown = 0;  // how many of `down` are set
};

}  // namespace lh
