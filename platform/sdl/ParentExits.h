#pragma once
// The ways out of the game that a parent takes on purpose and a child does not take by accident.

#include <SDL_events.h>

namespace lh {

// Reads the keyboard for the parent's exits: Escape held down for two seconds, or Ctrl+Q, quits;
// the back key (Android's back button, AC_BACK) asks to leave the level. Escape tapped does nothing.
class ParentExits {
public:
    enum class Action { None, Quit, Back };
    static constexpr double EscapeHoldSeconds = 2.0;

    // One key event, `now` in seconds of any steady clock; what it asks for.
    Action Key(const SDL_KeyboardEvent& key, double now);
    // Called every step: Quit once, when Escape has been held down long enough.
    Action Tick(double now);
    // Keys may go up unseen while the window is away: nothing counts as held any more.
    void Forget() { escapeHeld = false; }

private:
    bool escapeHeld = false;
    double escapeSince = 0;
};

}  // namespace lh
