/*
 * Turns scripted finger actions into one InputFrame per TakeFrame call. Finger 0 moves together
 * with the mouse and sets the button's flags, while further fingers appear only as touches. What
 * is held lasts between frames, but the flags last for one: a Press and Release before the same
 * TakeFrame give buttonDown and buttonUp with buttonHeld false.
 */
#include "ScriptedPointer.h"

namespace lh {

void ScriptedPointer::Press(Vec2 screen) {
    // Adds 1 only if the finger was up, so a repeated Press is not counted twice.
    fingersDown += !down[0];
    down[0] = true;
    position[0] = screen;
    mouse = screen;
    wentDown = true;
}

void ScriptedPointer::MoveTo(Vec2 screen) {
    position[0] = screen;
    mouse = screen;
}

void ScriptedPointer::Release() {
    if (!down[0]) return;
    down[0] = false;
    --fingersDown;
    wentUp = true;
}

void ScriptedPointer::TouchDown(int finger, Vec2 screen) {
    if (finger <= 0 || finger >= InputFrame::MaxTouches) return;
    fingersDown += !down[static_cast<size_t>(finger)];
    down[static_cast<size_t>(finger)] = true;
    position[static_cast<size_t>(finger)] = screen;
}

void ScriptedPointer::TouchUp(int finger) {
    if (finger <= 0 || finger >= InputFrame::MaxTouches) return;
    fingersDown -= down[static_cast<size_t>(finger)];
    down[static_cast<size_t>(finger)] = false;
}

InputFrame ScriptedPointer::TakeFrame() {
    InputFrame f;
    f.buttonDown = wentDown;
    f.buttonUp = wentUp;
    f.buttonHeld = down[0];
    f.mouse = mouse;
    // Touches are listed in finger order, as a touch screen reports them (most frames have none).
    for (size_t i = 0; fingersDown > 0 && i < down.size(); ++i)
        if (down[i]) f.touches[static_cast<size_t>(f.touchCount++)] = position[i];
    wentDown = wentUp = false;
    return f;
}

}  // namespace lh
