/*
 * Turns key events and passing time into quit or back requests; Key and Tick share one Escape
 * hold, so both need the same clock.
 */
#include "ParentExits.h"

namespace lh {

ParentExits::Action ParentExits::Key(const SDL_KeyboardEvent& key, double now) {
    SDL_Keycode sym = key.keysym.sym;
    if (key.type == SDL_KEYUP) {
        if (sym == SDLK_ESCAPE) escapeHeld = false;
        return Action::None;
    }
    if (key.type != SDL_KEYDOWN) return Action::None;
    if (sym == SDLK_ESCAPE) {
        // Held keys repeat; the hold counts from the first press seen.
        if (!escapeHeld) {
            escapeHeld = true;
            escapeSince = now;
        }
        return Tick(now);
    }
    // A held Ctrl+Q or back key asks only once.
    if (key.repeat) return Action::None;
    if (sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) return Action::Quit;
    if (sym == SDLK_AC_BACK) return Action::Back;
    return Action::None;
}

ParentExits::Action ParentExits::Tick(double now) {
    // Pressed at 10.0, Escape still gives None at 11.9 and quits from 12.0.
    if (!escapeHeld || now - escapeSince < EscapeHoldSeconds) return Action::None;
    // Ends the hold so the next Tick doesn't quit again.
    escapeHeld = false;
    return Action::Quit;
}

}  // namespace lh
