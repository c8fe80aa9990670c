/*
 * Keeps the list of held keys, derives the quitting combo they make and times it. Key() updates
 * the list and restarts the timer when the combo changes; Tick() measures from that start, so both
 * must be given the same clock.
 */
#include "ParentExits.h"

#include <algorithm>

namespace lh {

namespace {
bool IsCtrl(SDL_Keycode k) {
    return k == SDLK_LCTRL || k == SDLK_RCTRL;
}
// Modifiers other than Ctrl that a key event may report without their own key events having come.
constexpr Uint16 OtherModifiers = KMOD_SHIFT | KMOD_ALT | KMOD_GUI;
}  // namespace

ParentExits::Action ParentExits::Key(const SDL_KeyboardEvent& key, double now) {
    SDL_Keycode sym = key.keysym.sym;
    modifiers = key.keysym.mod;
    auto at = std::find(down.begin(), down.end(), sym);
    if (key.type == SDL_KEYUP) {
        if (at != down.end()) down.erase(at);
    } else if (key.type == SDL_KEYDOWN) {
        // Key repeats arrive as further key-downs; adding each key once lets a single key-up clear
        // it.
        if (at == down.end()) down.push_back(sym);
    } else {
        return Action::None;
    }
    Combo combo = Alone();
    if (combo != held) {
        // A combo counts from the moment it is held alone; anything else pressed starts it afresh.
        held = combo;
        since = now;
        done = false;
    }
    // Repeats are skipped, so holding the back key asks only once.
    if (key.type == SDL_KEYDOWN && !key.repeat && sym == SDLK_AC_BACK) return Action::Back;
    return Tick(now);
}

ParentExits::Combo ParentExits::Alone() const {
    if (modifiers & OtherModifiers) return Combo::None;
    // Ctrl counts from either the reported modifiers or its own key in the list.
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool q = false, escape = false;
    for (SDL_Keycode k : down) {
        if (IsCtrl(k))
            ctrl = true;
        else if (k == SDLK_q)
            q = true;
        else if (k == SDLK_ESCAPE)
            escape = true;
        else
            return Combo::None;
    }
    if (escape && !q && !ctrl) return Combo::Escape;
    if (q && ctrl && !escape) return Combo::CtrlQ;
    return Combo::None;
}

ParentExits::Action ParentExits::Tick(double now) {
    if (held == Combo::None || done) return Action::None;
    double hold = held == Combo::Escape ? EscapeHoldSeconds : CtrlQHoldSeconds;
    if (now - since < hold) return Action::None;
    // Keeps later ticks from quitting again until the combo changes or Forget() runs.
    done = true;
    return Action::Quit;
}

void ParentExits::Forget() {
    down.clear();
    modifiers = 0;
    held = Combo::None;
    done = false;
}

}  // namespace lh
