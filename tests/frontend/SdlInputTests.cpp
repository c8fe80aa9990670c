// SDL mouse and touch events as the game's per-step input, fed as synthetic events.

#include <gtest/gtest.h>

#include <vector>

#include "SdlInput.h"

namespace lh::test {

namespace {

// Builds a mouse event as SDL would deliver it. Only the fields set here are filled in on purpose:
// a motion event gets no button state, so the held flag the drag case expects has to come from the
// earlier press. Passing SDL_TOUCH_MOUSEID as `which` marks the event as made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields are written through the member that belongs to `type`. A
    // motion has no single button, which is why `button` is ignored on this path.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event Down(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event Up(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event Move(int x, int y) {
    return Mouse(SDL_MOUSEMOTION, x, y);
}
// The mouse events SDL makes up from a touch.
SDL_Event MadeUpDown(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
}
SDL_Event MadeUpUp(int x, int y) {
    return Mouse(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
}

// Finger positions are fractions of the window, not pixels: 0.5, 0.5 in an 800 by 600 window is
// expected back as 400, 300. A finger is told apart by device and finger number together. The
// default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made up from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Touch(SDL_FingerID f, float x, float y) {
    return Finger(SDL_FINGERDOWN, f, x, y);
}
SDL_Event Slide(SDL_FingerID f, float x, float y) {
    return Finger(SDL_FINGERMOTION, f, x, y);
}
SDL_Event Lift(SDL_FingerID f, float x, float y) {
    return Finger(SDL_FINGERUP, f, x, y);
}

// What one taken frame must hold, in drawable pixels. The order of `touches` matters: while the
// button is held, the first entry is the pointer that holds it.
struct Expect {
    // `down` and `up` are changes within the step, `held` is the state at its end. A press and
    // release in one step therefore give true, true, false.
    bool down, up, held;
    // Stays where it was when a step has no events. On the press of a hand-over it is the point
    // where the new finger landed, which may already differ from that finger's entry in `touches`.
    Vec2 mouse;
    std::vector<Vec2> touches;
};

// The events that arrive between two frames. The list may be empty, to see what a frame reports by
// itself, such as the press that follows a hand-over's release.
struct Step {
    std::vector<SDL_Event> events;
    Expect expect;
};

// Steps of one case run in order on the same SdlInput, so each expectation depends on the steps
// before it. Window and pixel sizes differ only in the high-DPI cases, where 640 by 360 against
// 1280 by 720 doubles a mouse point.
struct Case {
    const char* name;
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    std::vector<Step> steps;
};

// Each step reads as events, then down, up, held, mouse and touches. In the two-finger cases,
// distance decides who is resting: the palm going from 80, 540 to 88, 546 has crept 10 px and
// still rests, while a finger going from 200 to 240 has moved and keeps button 0. A hand-over
// takes two frames, a release at the old finger's position and then a press where the new one
// landed, so the game sees two separate presses.
const Case Cases[] = {
    {"a mouse press and release within one step are both seen",
     800,
     600,
     800,
     600,
     {{{Down(10, 20), Up(12, 22)}, {true, true, false, {12, 22}, {}}}, {{}, {false, false, false, {12, 22}, {}}}}},
    {"the held left button is the first touch, so a mouse drags",
     800,
     600,
     800,
     600,
     {{{Down(100, 100)}, {true, false, true, {100, 100}, {{100, 100}}}},
      {{Move(150, 120)}, {false, false, true, {150, 120}, {{150, 120}}}},
      {{Up(150, 120)}, {false, true, false, {150, 120}, {}}}}},
    {"a moving mouse with no button held moves the pointer only",
     800,
     600,
     800,
     600,
     {{{Move(30, 40)}, {false, false, false, {30, 40}, {}}}}},
    {"the right button is not button 0",
     800,
     600,
     800,
     600,
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}, {false, false, false, {10, 10}, {}}}}},
    {"a touch and the mouse events SDL makes up from it count once",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.5f, 0.5f), MadeUpDown(400, 300)}, {true, false, true, {400, 300}, {{400, 300}}}},
      {{Slide(1, 0.25f, 0.5f), Mouse(SDL_MOUSEMOTION, 200, 300, 0, SDL_TOUCH_MOUSEID)},
       {false, false, true, {200, 300}, {{200, 300}}}},
      {{Lift(1, 0.25f, 0.5f), MadeUpUp(200, 300)}, {false, true, false, {200, 300}, {}}}}},
    {"touches SDL makes up from the mouse are ignored",
     800,
     600,
     800,
     600,
     {{{Down(80, 60), Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)},
       {true, false, true, {80, 60}, {{80, 60}}}}}},
    {"a second finger never takes button 0 from a finger that drags",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.25f, 0.5f)}, {true, false, true, {200, 300}, {{200, 300}}}},
      {{Slide(1, 0.3f, 0.5f)}, {false, false, true, {240, 300}, {{240, 300}}}},
      {{Touch(2, 0.75f, 0.5f)}, {false, false, true, {240, 300}, {{240, 300}, {600, 300}}}},
      {{Slide(2, 0.75f, 0.25f)}, {false, false, true, {240, 300}, {{240, 300}, {600, 150}}}},
      {{Lift(2, 0.75f, 0.25f)}, {false, false, true, {240, 300}, {{240, 300}}}},
      {{Lift(1, 0.3f, 0.5f)}, {false, true, false, {240, 300}, {}}}}},
    {"palm then finger: the still palm lets go, the finger presses where it touched and drags",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.1f, 0.9f)}, {true, false, true, {80, 540}, {{80, 540}}}},
      // A palm's wobble under the slop (3% of 600 px) leaves it resting.
      {{Slide(1, 0.11f, 0.91f)}, {false, false, true, {88, 546}, {{88, 546}}}},
      {{Touch(2, 0.5f, 0.5f)}, {false, false, true, {88, 546}, {{88, 546}, {400, 300}}}},
      {{Slide(2, 0.6f, 0.5f)}, {false, true, false, {88, 546}, {{88, 546}, {480, 300}}}},
      {{}, {true, false, true, {400, 300}, {{480, 300}, {88, 546}}}},
      {{Slide(2, 0.7f, 0.5f)}, {false, false, true, {560, 300}, {{560, 300}, {88, 546}}}},
      // The palm lifting later changes nothing; the finger's lift is button 0's.
      {{Lift(1, 0.11f, 0.91f)}, {false, false, true, {560, 300}, {{560, 300}}}},
      {{Lift(2, 0.7f, 0.5f)}, {false, true, false, {560, 300}, {}}}}},
    {"finger then palm: a finger that has moved keeps button 0 while a palm lands and slides",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.5f, 0.5f)}, {true, false, true, {400, 300}, {{400, 300}}}},
      {{Slide(1, 0.55f, 0.5f)}, {false, false, true, {440, 300}, {{440, 300}}}},
      {{Touch(2, 0.1f, 0.9f)}, {false, false, true, {440, 300}, {{440, 300}, {80, 540}}}},
      {{Slide(1, 0.55f, 0.5f), Slide(2, 0.2f, 0.9f)}, {false, false, true, {440, 300}, {{440, 300}, {160, 540}}}},
      {{Lift(2, 0.2f, 0.9f)}, {false, false, true, {440, 300}, {{440, 300}}}},
      {{Lift(1, 0.55f, 0.5f)}, {false, true, false, {440, 300}, {}}}}},
    {"a tap beside a resting palm is a press and release where the finger touched",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.1f, 0.9f)}, {true, false, true, {80, 540}, {{80, 540}}}},
      {{Touch(2, 0.5f, 0.25f), Lift(2, 0.5f, 0.25f)}, {false, true, false, {80, 540}, {{80, 540}}}},
      {{}, {true, true, false, {400, 150}, {{80, 540}}}},
      // A new finger takes the free button 0; the rested palm lifting is no tap and takes nothing.
      {{Touch(3, 0.5f, 0.5f)}, {true, false, true, {400, 300}, {{400, 300}, {80, 540}}}},
      {{Lift(1, 0.1f, 0.9f)}, {false, false, true, {400, 300}, {{400, 300}}}}}},
    {"two fingers on two items: the second one takes over only while the first stays still",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.25f, 0.5f), Touch(2, 0.75f, 0.5f)},
       {true, false, true, {200, 300}, {{200, 300}, {600, 300}}}},
      {{Slide(2, 0.75f, 0.4f)}, {false, true, false, {200, 300}, {{200, 300}, {600, 240}}}},
      {{Slide(2, 0.75f, 0.3f)}, {true, false, true, {600, 300}, {{600, 180}, {200, 300}}}},
      // Now the second finger drags; the first one moving takes nothing back.
      {{Slide(1, 0.4f, 0.5f)}, {false, false, true, {600, 180}, {{600, 180}, {320, 300}}}}}},
    {"the mouse never rests: a finger moving beside the held button takes nothing",
     800,
     600,
     800,
     600,
     {{{Down(100, 100)}, {true, false, true, {100, 100}, {{100, 100}}}},
      {{Touch(2, 0.5f, 0.5f), Slide(2, 0.7f, 0.5f)}, {false, false, true, {100, 100}, {{100, 100}, {560, 300}}}}}},
    {"after the first finger lifts, the next new finger is button 0",
     800,
     600,
     800,
     600,
     {{{Touch(1, 0.25f, 0.5f), Touch(2, 0.75f, 0.5f)}, {true, false, true, {200, 300}, {{200, 300}, {600, 300}}}},
      {{Lift(1, 0.25f, 0.5f)}, {false, true, false, {200, 300}, {{600, 300}}}},
      {{Touch(3, 0.5f, 0.25f)}, {true, false, true, {400, 150}, {{400, 150}, {600, 300}}}}}},
    {"the same finger number on two touch devices is two fingers",
     800,
     600,
     800,
     600,
     {{{Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f, 1), Finger(SDL_FINGERMOTION, 1, 0.3f, 0.5f, 1),
        Finger(SDL_FINGERDOWN, 1, 0.75f, 0.5f, 2), Finger(SDL_FINGERUP, 1, 0.75f, 0.5f, 2)},
       {true, false, true, {240, 300}, {{240, 300}}}}}},
    {"on a high-DPI screen mouse points are scaled to drawable pixels",
     640,
     360,
     1280,
     720,
     {{{Down(100, 50)}, {true, false, true, {200, 100}, {{200, 100}}}},
      {{Move(320, 180)}, {false, false, true, {640, 360}, {{640, 360}}}}}},
    {"on a high-DPI screen touches cover the drawable pixels",
     640,
     360,
     1280,
     720,
     {{{Touch(1, 0.5f, 0.25f)}, {true, false, true, {640, 180}, {{640, 180}}}}}},
};

}  // namespace

TEST(SdlInput, TranslatesEventsIntoStepInput) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no finger or held button carries over from the one
        // before.
        SdlInput input;
        input.SetGeometry(c.windowWidth, c.windowHeight, c.pixelWidth, c.pixelHeight);
        int stepNumber = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++stepNumber));
            for (const SDL_Event& e : step.events) input.Handle(e);
            // Taken exactly once a step, even without events: a second call would use up changes
            // that the next step expects.
            InputFrame f = input.TakeFrame();
            EXPECT_EQ(f.buttonDown, step.expect.down);
            EXPECT_EQ(f.buttonUp, step.expect.up);
            EXPECT_EQ(f.buttonHeld, step.expect.held);
            // Compared as floats with a small tolerance, since fractions such as 0.55 have no
            // exact binary form and are scaled to pixels.
            EXPECT_FLOAT_EQ(f.mouse.x, step.expect.mouse.x);
            EXPECT_FLOAT_EQ(f.mouse.y, step.expect.mouse.y);
            // An assertion rather than an expectation, because the loop below indexes `touches` by
            // the expected count. A mismatch ends the whole test, later cases included.
            ASSERT_EQ(f.touchCount, static_cast<int>(step.expect.touches.size()));
            for (size_t i = 0; i < step.expect.touches.size(); ++i) {
                EXPECT_FLOAT_EQ(f.touches[i].x, step.expect.touches[i].x) << "touch " << i;
                EXPECT_FLOAT_EQ(f.touches[i].y, step.expect.touches[i].y) << "touch " << i;
            }
        }
    }
}

// Releasing everything must look to the game like one ordinary lift, however many fingers are
// down.
TEST(SdlInput, ReleaseAllLiftsAHeldPressOnce) {
    SdlInput input;
    input.SetGeometry(800, 600, 800, 600);
    input.Handle(Touch(1, 0.5f, 0.5f));
    input.Handle(Touch(2, 0.1f, 0.1f));
    // Takes the frame with the press first, so the next one shows only what ReleaseAll did.
    input.TakeFrame();
    input.ReleaseAll();
    InputFrame f = input.TakeFrame();
    EXPECT_TRUE(f.buttonUp);
    EXPECT_FALSE(f.buttonHeld);
    // Both fingers are gone, not just the one that held button 0.
    EXPECT_EQ(f.touchCount, 0);
    // The finger's real lift arriving later changes nothing.
    input.Handle(Lift(1, 0.5f, 0.5f));
    // The lift now belongs to a finger that is no longer tracked, so it must not give a second
    // release.
    EXPECT_FALSE(input.TakeFrame().buttonUp);
}

// The counterpart of the tap beside a resting palm in the table above. There the finger lands and
// lifts within one step; here it stays down too long to count.
TEST(SdlInput, AFingerHeldDownBesideARestingOneIsNoTap) {
    SdlInput input;
    input.SetGeometry(800, 600, 800, 600);
    input.Handle(Touch(1, 0.1f, 0.9f));
    input.Handle(Touch(2, 0.5f, 0.5f));
    // The `<=` takes one frame more than TapSteps, which puts the lift just past the limit. Time
    // is counted in frames taken, so no real waiting is needed.
    for (int i = 0; i <= SdlInput::TapSteps; ++i) input.TakeFrame();
    input.Handle(Lift(2, 0.5f, 0.5f));
    InputFrame f = input.TakeFrame();
    EXPECT_FALSE(f.buttonUp);
    // The resting first finger still holds button 0, as no hand-over took place.
    EXPECT_TRUE(f.buttonHeld);
    // A tap would give its press one frame after the release, so the following frame has to be
    // checked too.
    EXPECT_FALSE(input.TakeFrame().buttonDown);
}

// Handle's result tells the caller whether the event was pointer input. No geometry is set, since
// only that result is looked at.
TEST(SdlInput, EventsThatAreNotPointerInputAreLeftToTheWindow) {
    SdlInput input;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(input.Handle(quit));
    EXPECT_FALSE(input.Handle(key));
    EXPECT_TRUE(input.Handle(Down(1, 1)));
}

// With a believable density the slop is 9 mm in pixels: 256 pixels per inch is about 10.08 per mm,
// so about 90.7 px. Otherwise it is 6% of the shorter side: 1080 gives 64.8 px and 600 gives 36
// px.
TEST(SdlInput, TheSlopIsNineMillimetresOnTheGlassOrAShareOfTheScreenWhenItsSizeIsUnknown) {
    struct SlopCase {
        const char* name;
        int width, height;
        // A density of 0 stands for unknown. Values far too small or too large must end in the
        // same fallback.
        float pixelsPerMm, slop;
    };
    const SlopCase cases[] = {
        {"a 10-inch tablet", 2048, 1536, 256.0f / 25.4f, 9 * 256.0f / 25.4f},
        {"a 6.5-inch phone", 2400, 1080, 405.0f / 25.4f, 9 * 405.0f / 25.4f},
        {"unknown: 6% of the shorter side", 2400, 1080, 0, 64.8f},
        {"a display's nonsense is unknown", 800, 600, 0.01f, 36},
        {"so is an absurd density", 800, 600, 1000, 36},
    };
    for (const SlopCase& c : cases) {
        SCOPED_TRACE(c.name);
        SdlInput input;
        input.SetGeometry(c.width, c.height, c.width, c.height);
        input.SetPixelsPerMm(c.pixelsPerMm);
        EXPECT_NEAR(input.Slop(), c.slop, 0.01f);
        // The game gets the slop with each frame, so it must match what Slop reports.
        EXPECT_NEAR(input.TakeFrame().dragSlop, c.slop, 0.01f);
    }
}

// A palm whose press the game used nothing of loses button 0 to the next finger, however far it crept;
// the hand-over's release is marked, so it is no tap. A finger that came down before the game had seen
// the palm's press takes over as soon as the game says it used nothing.
TEST(SdlInput, ANewFingerTakesOverFromAFingerWhosePressWasNotUsed) {
    // The answer to a press may come before or after the second finger lands, and both orders must
    // end in the same two frames.
    for (bool secondBeforeTheAnswer : {false, true}) {
        SCOPED_TRACE(secondBeforeTheAnswer ? "the finger lands before the answer" : "after the answer");
        SdlInput input;
        input.SetGeometry(800, 600, 800, 600);
        input.Handle(Touch(1, 0.1f, 0.9f));
        EXPECT_TRUE(input.TakeFrame().buttonDown);
        // Answers the press in the frame just taken: the game did nothing with it.
        if (!secondBeforeTheAnswer) input.PressUsed(false);
        // From 80 to 240 px. In the table a finger that has moved keeps button 0, so here it is
        // the unused press alone that lets it go.
        input.Handle(Slide(1, 0.3f, 0.9f));  // far past the slop
        // This finger only lands and does not slide. Taking over from a resting finger in the
        // table needed the second one to move.
        input.Handle(Touch(2, 0.5f, 0.5f));
        if (secondBeforeTheAnswer) input.PressUsed(false);
        InputFrame letGo = input.TakeFrame();
        EXPECT_TRUE(letGo.buttonUp);
        EXPECT_TRUE(letGo.buttonTakenOver);
        // The release is reported where the first finger is now, at 0.3 of 800 px, not where the
        // second one landed.
        EXPECT_FLOAT_EQ(letGo.mouse.x, 240);
        InputFrame press = input.TakeFrame();
        EXPECT_TRUE(press.buttonDown);
        // The mark belongs to the release alone; the new press is an ordinary one.
        EXPECT_FALSE(press.buttonTakenOver);
        EXPECT_FLOAT_EQ(press.mouse.x, 400);
        EXPECT_FLOAT_EQ(press.mouse.y, 300);
        // The new press is used, so its finger now keeps button 0 although the first one moves
        // again below.
        input.PressUsed(true);
        input.Handle(Slide(1, 0.35f, 0.9f));
        input.Handle(Slide(2, 0.6f, 0.5f));
        InputFrame drag = input.TakeFrame();
        EXPECT_TRUE(drag.buttonHeld);
        EXPECT_FLOAT_EQ(drag.touches[0].x, 480) << "the finger is the first touch";
    }
    // A press the game used keeps button 0 once its finger has moved.
    SdlInput input;
    // The same palm and finger as above, with the opposite answer. The second finger even slides
    // 160 px here, and still takes nothing.
    input.SetGeometry(800, 600, 800, 600);
    input.Handle(Touch(1, 0.1f, 0.9f));
    input.TakeFrame();
    input.PressUsed(true);
    input.Handle(Slide(1, 0.3f, 0.9f));
    input.Handle(Touch(2, 0.5f, 0.5f));
    input.Handle(Slide(2, 0.7f, 0.5f));
    InputFrame f = input.TakeFrame();
    EXPECT_FALSE(f.buttonUp);
    // The first touch is still the first finger, at 0.3 of 800 px.
    EXPECT_FLOAT_EQ(f.touches[0].x, 240);
}

}  // namespace lh::test
