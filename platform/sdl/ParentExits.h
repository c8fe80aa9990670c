#pragma once
// The ways out of the game that a parent takes on purpose and a child does not take by accident.

#include <SDL_events.h>

#include <vector>

namespace lh {

// Reads the keyboard for the parent's exits: Escape held down alone for two seconds, or Ctrl+Q held
// alone for one second, quits; a hand mashing the keys holds others with them and quits nothing. The
// back key (Android's back button, AC_BACK) asks to leave the level. Escape tapped does nothing. In a
// kiosk the window's close button is ignored too, so only these combos quit.
class ParentExits {
public:
    enum class Action { None, Quit, Back };
    static constexpr double EscapeHoldSeconds = 2.0;
    static constexpr double CtrlQHoldSeconds = 1.0;

    explicit ParentExits(bool kiosk = false) : kiosk(kiosk) {}

    // One key event, `now` in seconds of any steady clock; what it asks for.
    Action Key(const SDL_KeyboardEvent& key, double now);
    // Called every step: Quit once, when a combo has been held down alone long enough.
    Action Tick(double now);
    // The window's close button, or the desktop's close shortcut: Quit, except in a kiosk.
    Action CloseAsked() const { return kiosk ? Action::None : Action::Quit; }
    // Keys may go up unseen while the window is away: nothing counts as held any more.
    void Forget();

private:
    enum class Combo { None, Escape, CtrlQ };
    // The combo that the keys down now make with nothing else held.
    Combo Alone() const;

    bool kiosk;
    std::vector<SDL_Keycode> down;  // the keys held, each once
    Uint16 modifiers = 0;           // as the last key event reported them
    Combo held = Combo::None;
    double since = 0;
    bool done = false;  // the held combo has quit already
};

}  // namespace lh
