// The parent's exits from the keyboard, fed as synthetic key events with their times.

#include <gtest/gtest.h>

#include <vector>

#include "ParentExits.h"

namespace lh::test {
namespace {

using Action = ParentExits::Action;

// The table below fills these fields by position, so their order must stay, and a step that
// expects an action has to spell out every field before it.
struct Key {
    // Seconds on the case's own clock, handed to Key and Tick in place of real time, so a hold of
    // seconds is tested without waiting.
    double at;
    Uint32 type;  // SDL_KEYDOWN, SDL_KEYUP, or 0 for a step with no key
    SDL_Keycode sym = SDLK_UNKNOWN;
    Uint16 mod = KMOD_NONE;
    // Nonzero marks the keyboard's auto-repeat of a key already down, which must not restart a
    // hold: Escape down at 0.0 and repeated at 1.0 still quits at 2.0.
    Uint8 repeat = 0;
    // Left out, it still checks something: the step must yield no action, as at 2.5 after the quit
    // at 2.0.
    Action expect = Action::None;
};

// The steps run in order on one ParentExits, so each builds on the keys still held from those
// before.
struct Case {
    const char* name;
    std::vector<Key> keys;
};

// Pairs such as 1.99 and 2.0 pin a limit from both sides. With another key down the count waits:
// "a" goes up at 3.0, so Escape, down since 0.0, quits at 5.0.
const Case Cases[] = {
    {"Escape tapped does nothing",
     {{0.0, SDL_KEYDOWN, SDLK_ESCAPE}, {0.2, SDL_KEYUP, SDLK_ESCAPE}, {5.0, 0}}},
    {"Escape held for two seconds quits once",
     {{0.0, SDL_KEYDOWN, SDLK_ESCAPE},
      {1.0, SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1},
      {1.99, 0},
      {2.0, 0, SDLK_UNKNOWN, KMOD_NONE, 0, Action::Quit},
      {2.5, 0}}},
    {"Escape let go before two seconds starts the count afresh",
     {{0.0, SDL_KEYDOWN, SDLK_ESCAPE},
      {1.5, SDL_KEYUP, SDLK_ESCAPE},
      {1.6, SDL_KEYDOWN, SDLK_ESCAPE},
      {3.5, 0},
      {3.6, 0, SDLK_UNKNOWN, KMOD_NONE, 0, Action::Quit}}},
    {"Ctrl+Q held for a second quits; tapped it does nothing",
     {{0.0, SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL},
      {0.1, SDL_KEYDOWN, SDLK_q, KMOD_LCTRL},
      {0.6, SDL_KEYUP, SDLK_q, KMOD_LCTRL},
      {1.5, 0},
      {2.0, SDL_KEYDOWN, SDLK_q, KMOD_LCTRL},
      {2.5, SDL_KEYDOWN, SDLK_q, KMOD_LCTRL, 1},
      {2.99, 0},
      {3.0, 0, SDLK_UNKNOWN, KMOD_NONE, 0, Action::Quit},
      {3.5, 0}}},
    {"Q held alone does nothing", {{0.0, SDL_KEYDOWN, SDLK_q}, {5.0, 0}}},
    {"Escape held beside another key quits nothing, and counts afresh once it is alone",
     {{0.0, SDL_KEYDOWN, SDLK_ESCAPE},
      {0.5, SDL_KEYDOWN, SDLK_a},
      {2.5, 0},
      {3.0, SDL_KEYUP, SDLK_a},
      {4.99, 0},
      {5.0, 0, SDLK_UNKNOWN, KMOD_NONE, 0, Action::Quit}}},
    {"a hand on Ctrl, Q and their neighbours quits nothing",
     {{0.0, SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL},
      {0.0, SDL_KEYDOWN, SDLK_q, KMOD_LCTRL},
      {0.1, SDL_KEYDOWN, SDLK_w, KMOD_LCTRL},
      {0.2, SDL_KEYDOWN, SDLK_TAB, KMOD_LCTRL},
      {3.0, 0},
      {3.1, SDL_KEYUP, SDLK_TAB, KMOD_LCTRL},
      {3.5, 0}}},
    {"Ctrl+Q with Shift quits nothing", {{0.0, SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_LSHIFT}, {2.0, 0}}},
    {"Escape with Ctrl is no combo",
     {{0.0, SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL}, {0.0, SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LCTRL}, {3.0, 0}}},
    {"the back key asks to go back, once a press",
     {{0.0, SDL_KEYDOWN, SDLK_AC_BACK, KMOD_NONE, 0, Action::Back},
      {0.5, SDL_KEYDOWN, SDLK_AC_BACK, KMOD_NONE, 1},
      {0.6, SDL_KEYUP, SDLK_AC_BACK}}},
    {"keys a child mashes do nothing",
     {{0.0, SDL_KEYDOWN, SDLK_a}, {0.1, SDL_KEYDOWN, SDLK_SPACE}, {0.2, SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL}}},
};

TEST(ParentExits, KeySequences) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so no held key or running count leaks into the next.
        ParentExits exits;
        for (const Key& k : c.keys) {
            SCOPED_TRACE(k.at);
            Action got = Action::None;
            if (k.type != 0) {
                SDL_KeyboardEvent e{};
                e.type = k.type;
                e.repeat = k.repeat;
                e.keysym.sym = k.sym;
                e.keysym.mod = k.mod;
                got = exits.Key(e, k.at);
            }
            // Time is also checked after a key event that gave nothing; an action from Key is
            // kept, since Tick's answer would overwrite it.
            if (got == Action::None) got = exits.Tick(k.at);
            EXPECT_EQ(got, k.expect);
        }
    }
}

TEST(ParentExits, AHoldThatWasForgottenWhileAwayQuitsNothing) {
    ParentExits exits;
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.keysym.sym = SDLK_ESCAPE;
    exits.Key(e, 0.0);
    exits.Forget();
    // At 3.0 the hold is past the two seconds that quit in the table, so only Forget accounts for
    // None here.
    EXPECT_EQ(exits.Tick(3.0), Action::None);
}

// The constructor's flag decides: left at its default the close request quits, set to true it is
// ignored.
TEST(ParentExits, TheWindowsCloseButtonQuitsExceptInAKiosk) {
    EXPECT_EQ(ParentExits().CloseAsked(), Action::Quit);
    EXPECT_EQ(ParentExits(true).CloseAsked(), Action::None);
}

}  // namespace
}  // namespace lh::test
