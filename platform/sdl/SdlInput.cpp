/*
 * Turns SDL mouse and touch events into one button with a position, plus the points held down, for
 * each step of the game. Handle sorts events into Down, Move and Up, which keep a slot per held
 * pointer; one slot at a time owns button 0. TakeFrame reports what gathered since its last call
 * and clears it, and PressUsed answers for the press that frame reported. When the owning finger
 * only rests, or its press was of no use, another finger can take the button: one frame reports
 * the release, the next the new press.
 */
#include "SdlInput.h"

#include <SDL_touch.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lh {

// Mouse events come in window units and are scaled to pixels: a window 400 wide with 800 pixels
// gives scaleX 2, so x 100 becomes 200. An empty size falls back to 1 pixel or scale 1, so nothing
// divides by zero.
void SdlInput::SetGeometry(int windowWidth, int windowHeight, int pixelWidthIn, int pixelHeightIn) {
    pixelWidth = pixelWidthIn > 0 ? pixelWidthIn : 1;
    pixelHeight = pixelHeightIn > 0 ? pixelHeightIn : 1;
    scaleX = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    scaleY = windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1.0f;
}

void SdlInput::SetPixelsPerMm(float density) {
    pixelsPerMm = density;
}

void SdlInput::PressUsed(bool used) {
    if (awaitingUse < 0) return;
    // The answer is taken once. It is ignored if the press has since ended or the button has
    // changed hands.
    int slot = std::exchange(awaitingUse, -1);
    Holder& s = slots[static_cast<size_t>(slot)];
    if (used || !s.held || slot != owner) return;
    s.unused = true;
    // A finger that touched before the game had seen this press takes over now.
    if (int other = LatestOther(); other >= 0 && OwnerUnused()) HandOver(other, false);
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
            // SDL can also report a touch as a mouse event; taking both would count one finger
            // twice.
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
            // Other buttons only update the position; they never take a slot.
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
        // Released slots keep their old ids, so only held ones may match. A finger is known by its
        // device and id together.
        if (s.held && s.mouse == who.mouse && (who.mouse || (s.device == who.device && s.finger == who.finger)))
            return static_cast<int>(i);
    }
    return -1;
}

bool SdlInput::OwnerResting() const {
    if (owner < 0 || heir >= 0) return false;
    const Holder& o = slots[static_cast<size_t>(owner)];
    return o.held && !o.mouse && !o.moved;
}

bool SdlInput::OwnerUnused() const {
    if (owner < 0 || heir >= 0) return false;
    const Holder& o = slots[static_cast<size_t>(owner)];
    return o.held && !o.mouse && o.unused;
}

// The finger that went down last wins: of orders 3 and 5, the one with 5. Fingers that already
// gave the button up are passed over, so it cannot bounce back to them.
int SdlInput::LatestOther() const {
    int latest = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Holder& s = slots[i];
        if (!s.held || s.mouse || s.rested || static_cast<int>(i) == owner) continue;
        if (latest < 0 || s.order > slots[static_cast<size_t>(latest)].order) latest = static_cast<int>(i);
    }
    return latest;
}

// Callers check first that there is an owner. The release is reported where the old finger is, and
// the heir waits for TakeFrame to press.
void SdlInput::HandOver(int to, bool lifted) {
    Holder& o = slots[static_cast<size_t>(owner)];
    o.rested = true;
    wentUp = true;
    takenOver = true;
    mouse = o.position;
    owner = -1;
    heir = to;
    heirPoint = slots[static_cast<size_t>(to)].start;
    heirLifted = lifted;
}

void SdlInput::Down(const Holder& who) {
    if (SlotOf(who) >= 0) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        // A pending heir keeps its slot even once lifted, since TakeFrame still refers to it by
        // index. With no slot free the press is dropped, and its later moves find no slot.
        if (slots[i].held || static_cast<int>(i) == heir) continue;
        slots[i] = who;
        slots[i].held = true;
        slots[i].start = who.position;
        slots[i].order = ++downs;
        // A new press takes button 0 whenever button 0 is free, even while other fingers stay down.
        if (owner < 0 && heir < 0) {
            owner = static_cast<int>(i);
            wentDown = true;
            mouse = who.position;
        } else if (!who.mouse && OwnerUnused()) {
            HandOver(static_cast<int>(i), false);
        }
        return;
    }
}

void SdlInput::Move(const Holder& who) {
    int slot = SlotOf(who);
    if (slot < 0) return;
    Holder& s = slots[static_cast<size_t>(slot)];
    s.position = who.position;
    if (slot == owner) mouse = who.position;
    float slop = Slop();
    // Measured from where the finger first touched, and strictly: with a slop of 10, a move by (6,
    // 8) is not yet a drag. Once set, moved stays set until the slot is reused.
    bool startsMoving = !s.moved && std::hypot(s.position.x - s.start.x, s.position.y - s.start.y) > slop;
    if (!startsMoving) return;
    s.moved = true;
    if (slot != owner && !s.mouse && !s.rested && OwnerResting()) HandOver(slot, false);
}

void SdlInput::Up(const Holder& who) {
    int slot = SlotOf(who);
    if (slot < 0) return;
    Holder& s = slots[static_cast<size_t>(slot)];
    s.held = false;
    if (slot == owner) {
        owner = -1;
        wentUp = true;
        mouse = who.position;
    } else if (slot == heir) {
        // The heir's press has not been reported yet, so its release is kept to go out with it.
        heirLifted = true;
    } else if (!s.mouse && !s.moved && !s.rested && s.steps <= TapSteps && OwnerResting()) {
        // A short, still tap beside a resting finger becomes a full click, though the tapping
        // finger is already up.
        HandOver(slot, true);
    }
}

void SdlInput::ReleaseAll() {
    if (owner >= 0 && slots[static_cast<size_t>(owner)].held) wentUp = true;
    for (auto& s : slots) s.held = false;
    owner = heir = awaitingUse = -1;
}

InputFrame SdlInput::TakeFrame() {
    InputFrame f;
    f.buttonDown = wentDown;
    f.buttonUp = wentUp;
    f.buttonHeld = owner >= 0 && slots[static_cast<size_t>(owner)].held;
    f.mouse = pressAtHeir ? heirPoint : mouse;
    f.buttonTakenOver = takenOver;
    f.dragSlop = Slop();
    // The game's use of this press is told after the step; a press and release together leave no owner.
    awaitingUse = f.buttonDown && f.buttonHeld ? owner : -1;
    // The finger that holds button 0 is the first touch; the others follow in slot order.
    if (f.buttonHeld) f.touches[static_cast<size_t>(f.touchCount++)] = slots[static_cast<size_t>(owner)].position;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].held && static_cast<int>(i) != owner)
            f.touches[static_cast<size_t>(f.touchCount++)] = slots[i].position;
    for (auto& s : slots)
        if (s.held) ++s.steps;
    // Cleared before the heir is handled, because what is set below belongs to the next frame.
    wentDown = wentUp = pressAtHeir = takenOver = false;

    // This step let a resting finger go; the next one presses where the heir first touched.
    if (heir >= 0) {
        wentDown = true;
        pressAtHeir = true;
        if (heirLifted) {
            // A lifted heir presses and releases in the same frame and never becomes owner.
            wentUp = true;
            mouse = heirPoint;
        } else {
            owner = heir;
            mouse = slots[static_cast<size_t>(heir)].position;
        }
        heir = -1;
    }
    return f;
}

}  // namespace lh
