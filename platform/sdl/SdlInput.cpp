#include "SdlInput.h"

#include <SDL_touch.h>

namespace lh {

void SdlInput::SetGeometry(int windowWidth, int windowHeight, int pixelWidthIn, int pixelHeightIn) {
    pixelWidth = pixelWidthIn > 0 ? pixelWidthIn : 1;
    pixelHeight = pixelHeightIn > 0 ? pixelHeightIn : 1;
    scaleX = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    scaleY = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1.0f;
}

Vec2 SdlInput::FromWindow(int x, int y) const {
    return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
}

Vec2 SdlInput::FromTouch(float x, float y) const {
    // Touch points come normalised to the window, 0 to 1.
    return {x * static_cast<float>(pixelWidth), y * static_cast<float>(pixelHeight)};
}

bool SdlInput::Handle(const SDL_Event& e) {
    Holder who;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouse = FromWindow(e.motion.x, e.motion.y);
            who.mouse = true;
            who.position = mouse;
            Move(who);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            mouse = FromWindow(e.button.x, e.button.y);
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            who.mouse = true;
            who.position = mouse;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Down(who);
            else
                Up(who);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            who.device = e.tfinger.touchId;
            who.finger = e.tfinger.fingerId;
            who.position = FromTouch(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                Down(who);
            else if (e.type == SDL_FINGERMOTION)
                Move(who);
            else
                Up(who);
            return true;
        default:
            return false;
    }
}

int SdlInput::SlotOf(const Holder& who) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        const Holder& s = slots[i];
        if (s.held && s.mouse == who.mouse && (who.mouse || (s.device == who.device && s.finger == who.finger)))
            return static_cast<int>(i);
    }
    return -1;
}

void SdlInput::Down(const Holder& who) {
    if (SlotOf(who) >= 0) return;
    // A new press takes button 0 whenever button 0 is free, even while other fingers stay down.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].held) continue;
        slots[i] = who;
        slots[i].held = true;
        if (i == 0) {
            wentDown = true;
            mouse = who.position;
        }
        return;
    }
}

void SdlInput::Move(const Holder& who) {
    int slot = SlotOf(who);
    if (slot < 0) return;
    slots[static_cast<size_t>(slot)].position = who.position;
    if (slot == 0) mouse = who.position;
}

void SdlInput::Up(const Holder& who) {
    int slot = SlotOf(who);
    if (slot < 0) return;
    slots[static_cast<size_t>(slot)].held = false;
    if (slot == 0) {
        wentUp = true;
        mouse = who.position;
    }
}

void SdlInput::ReleaseAll() {
    if (slots[0].held) wentUp = true;
    for (auto& s : slots) s.held = false;
}

InputFrame SdlInput::TakeFrame() {
    InputFrame f;
    f.buttonDown = wentDown;
    f.buttonUp = wentUp;
    f.buttonHeld = slots[0].held;
    f.mouse = mouse;
    // Held touches in slot order, as a touch screen lists them.
    for (const Holder& s : slots)
        if (s.held) f.touches[static_cast<size_t>(f.touchCount++)] = s.position;
    wentDown = wentUp = false;
    return f;
}

}  // namespace lh
