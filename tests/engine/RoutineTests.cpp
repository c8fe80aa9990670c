// Routines and delayed calls: when they run, when they resume, who owns them, and what an exception does.

#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Starts routines and delayed calls when a test tells it to.
class Runner : public Component {
public:
    // Either may stay empty. The overrides test before calling, because calling an empty
    // std::function throws.
    std::function<void(Runner&)> onStart, onFrame;
    // Set by Begin and by the ownership test, so that a case can stop what was started.
    RoutineHandle handle;
    double seconds = 0;
    bool delayed = false;

    void OnStart() override {
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        if (onFrame) onFrame(*this);
    }

    // Starts the wait under test: a routine that waits `seconds`, or a delayed call that far off.
    void Begin() {
        // Marked before the wait starts, so "begin" carries the frame that the wait is counted
        // from. Both branches finish with the same "end" mark, which lets one expected list serve
        // routines and delayed calls.
        Mark(&GetWorld(), "begin");
        if (delayed)
            handle = Invoke(&Runner::Ring, seconds);
        else
            handle = StartRoutine(WaitOnce(&GetWorld(), seconds));
    }
    // A coroutine keeps copies of its parameters, so the world and the time stay at hand after the
    // wait without going back to the runner.
    Routine WaitOnce(World* w, double s) {
        co_await Wait(s);
        Mark(w, "end");
    }
    void Ring() { Mark(&GetWorld(), "end"); }
    // The name is taken by value on purpose: callers pass literals, and a reference to the
    // temporary string would dangle after the first suspension. The mark comes before the wait, so
    // the first one falls in the frame the routine starts in. The loop has no end of its own, and
    // something outside has to stop it.
    Routine Tick(World* w, std::string name) {
        for (;;) {
            Mark(w, name);
            co_await NextFrame();
        }
    }
    // Waits for the frame, then begins, so the wait under test starts in the routine phase.
    Routine Launch(uint64_t frame) {
        while (GetWorld().FrameNumber() < frame) co_await NextFrame();
        Begin();
    }
    // The co_await makes this a coroutine even when atOnce skips it, so in both forms the
    // exception leaves a routine's body and not a plain function call.
    Routine Explode(World* w, bool atOnce) {
        Mark(w, "explode");
        if (!atOnce) co_await NextFrame();
        throw std::runtime_error("the jar broke");
    }
};

TEST(Routines, StartingOneRunsItsFirstStepBeforeTheCallReturns) {
    EngineRig rig{MemoryAssets{}};
    Runner* r = rig.Spawn<Runner>("Runner");
    r->onFrame = [](Runner& self) {
        // The callback runs every frame, and this limits the start to frame 2.
        if (self.GetWorld().FrameNumber() != 2) return;
        Mark(&self.GetWorld(), "before");
        self.StartRoutine(self.Tick(&self.GetWorld(), "first"));
        Mark(&self.GetWorld(), "after");
    };
    rig.Step(2);
    // "first" stands between the other two because the routine runs up to its first wait inside
    // StartRoutine. It appears once, so waiting for the next frame does not resume later in the
    // same frame.
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"before 2", "first 2", "after 2"}));
}

// The values index the list of phase names in the printer below, so the two must keep the same
// order.
enum class Phase { StartStep, FrameStep, RoutinePhase, BetweenFrames };

struct WaitCase {
    bool delayed;
    double seconds;
    Phase phase;
    uint64_t startFrame;  // the frame the wait starts in (between frames: the frame just finished)
    // Counted from startFrame: 1 means the very next frame.
    uint64_t framesLater;
};

std::ostream& operator<<(std::ostream& os, const WaitCase& c) {
    const char* phases[] = {"start step", "frame step", "routine phase", "between frames"};
    return os << (c.delayed ? "Invoke " : "Wait ") << c.seconds << " from the " << phases[static_cast<int>(c.phase)]
              << " of frame " << c.startFrame;
}

class WaitTiming : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitTiming, ResumesAtTheFirstFrameAtLeastThatLateAndNeverInTheStartingFrame) {
    const WaitCase& c = GetParam();
    EngineRig rig{MemoryAssets{}};
    // Must run before Begin can be called, as Begin reads both fields.
    auto setUp = [&](Runner& r) {
        r.seconds = c.seconds;
        r.delayed = c.delayed;
    };
    switch (c.phase) {
        case Phase::StartStep: {
            // Stops one frame short, so the runner spawned next gets its start step in startFrame
            // itself. The callback can still be set after the spawn because the start step waits
            // for the next frame.
            rig.Step(static_cast<int>(c.startFrame) - 1);
            Runner* r = rig.Spawn<Runner>("Runner");
            setUp(*r);
            r->onStart = [](Runner& self) { self.Begin(); };
            break;
        }
        case Phase::FrameStep: {
            Runner* r = rig.Spawn<Runner>("Runner");
            setUp(*r);
            r->onFrame = [frame = c.startFrame](Runner& self) {
                if (self.GetWorld().FrameNumber() == frame) self.Begin();
            };
            break;
        }
        case Phase::RoutinePhase: {
            Runner* r = rig.Spawn<Runner>("Runner");
            setUp(*r);
            // Launch starts in the first start step but waits frame by frame until startFrame. It
            // therefore calls Begin while being resumed as a routine, not from a component's step.
            r->onStart = [frame = c.startFrame](Runner& self) { self.StartRoutine(self.Launch(frame)); };
            break;
        }
        case Phase::BetweenFrames: {
            Runner* r = rig.Spawn<Runner>("Runner");
            setUp(*r);
            // The frame number stays at the frame just finished until the next step, so the wait
            // counts from startFrame although that frame is over.
            rig.Step(static_cast<int>(c.startFrame));
            r->Begin();
            break;
        }
    }
    // Five frames more than needed, so that a second resume would show up as an extra mark.
    int total = static_cast<int>(c.startFrame + c.framesLater + 5);
    while (rig.world().FrameNumber() < static_cast<uint64_t>(total)) rig.Step();
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"begin " + std::to_string(c.startFrame),
                                                    "end " + std::to_string(c.startFrame + c.framesLater)}));
}

// A second is 60 frames here, and a wait takes its length in frames rounded up, but at least one.
// 0.02 s is 1.2 frames and resumes after 2, 2.5 s after 150, and 0 s after 1. A wait of exactly
// 1/60 s must not slip to a second frame. The late starts, such as frame 1000, check that rounding
// in the elapsed time does not add a frame.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitTiming,
    testing::Values(WaitCase{false, 0.0, Phase::FrameStep, 1, 1}, WaitCase{false, 0.01, Phase::FrameStep, 1, 1},
                    WaitCase{false, 1.0 / 60.0, Phase::FrameStep, 1, 1}, WaitCase{false, 0.02, Phase::FrameStep, 1, 2},
                    WaitCase{false, 0.5, Phase::FrameStep, 1, 30}, WaitCase{false, 1.0, Phase::FrameStep, 1, 60},
                    WaitCase{false, 1.0, Phase::FrameStep, 37, 60}, WaitCase{false, 1.0, Phase::FrameStep, 1000, 60},
                    WaitCase{false, 2.5, Phase::FrameStep, 300, 150}, WaitCase{false, 0.0, Phase::StartStep, 1, 1},
                    WaitCase{false, 1.0, Phase::StartStep, 8, 60}, WaitCase{false, 0.0, Phase::RoutinePhase, 5, 1},
                    WaitCase{false, 0.01, Phase::RoutinePhase, 5, 1}, WaitCase{false, 1.0, Phase::RoutinePhase, 5, 60},
                    WaitCase{false, 0.0, Phase::BetweenFrames, 5, 1},
                    WaitCase{false, 1.0, Phase::BetweenFrames, 5, 60}));

// Invoke must keep the same timing as a wait inside a routine, so these cases run through the same
// test.
INSTANTIATE_TEST_SUITE_P(
    DelayedCalls, WaitTiming,
    testing::Values(WaitCase{true, 0.0, Phase::FrameStep, 1, 1}, WaitCase{true, 0.01, Phase::FrameStep, 1, 1},
                    WaitCase{true, 0.02, Phase::FrameStep, 1, 2}, WaitCase{true, 1.0, Phase::FrameStep, 37, 60},
                    WaitCase{true, 1.0, Phase::StartStep, 8, 60}, WaitCase{true, 0.0, Phase::RoutinePhase, 5, 1},
                    WaitCase{true, 1.0, Phase::BetweenFrames, 5, 60}));

TEST(Routines, NextFrameResumesOnceEveryFrame) {
    EngineRig rig{MemoryAssets{}};
    Runner* r = rig.Spawn<Runner>("Runner");
    rig.Step(2);
    r->StartRoutine(r->Tick(&rig.world(), "tick"));
    rig.Step(3);
    // Four marks from three steps: the first comes from the start itself, between frames, while
    // the number is still 2.
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"tick 2", "tick 3", "tick 4", "tick 5"}));
}

// Everything the ownership cases act on: a routine (or delayed call) started by the starter, possibly a
// member of the keeper, and a hand that does something to them in the frame step of frame 5, when the
// routine is due.
struct Actors {
    EngineRig& rig;
    SceneObject* shelf;  // the starter's parent
    Runner* starter;
    // In the member cases the routine's body is a method of this component while the starter runs
    // it.
    Runner* keeper;
};

struct OwnershipCase {
    const char* name;
    bool delayed;
    // Read only for routines, since delayed calls here always call the starter's own method.
    bool memberOfKeeper;
    std::function<void(Actors&)> act;
    // True when nothing may run from frame 5 on, not even what was due in that frame.
    bool ends;
};

std::ostream& operator<<(std::ostream& os, const OwnershipCase& c) {
    return os << c.name;
}

class Ownership : public testing::TestWithParam<OwnershipCase> {};

// The routine or call starts in frame 3, and the hand acts in frame 5 during the frame step, ahead
// of the routine phase. Ending it must therefore cancel work that is already due, not only work
// for later frames.
TEST_P(Ownership, ARoutineOrDelayedCallEndsWithItsOwnerOrTheComponentItBelongsTo) {
    const OwnershipCase& c = GetParam();
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    SceneObject* shelf = w.CreateObject("Shelf");
    Actors scene{rig, shelf, rig.Spawn<Runner>("Starter", {}, shelf), rig.Spawn<Runner>("Keeper")};
    scene.starter->onFrame = [&c, &scene](Runner& self) {
        if (self.GetWorld().FrameNumber() != 3) return;
        if (c.delayed) {
            // Two frames after frame 3 is frame 5, so the call is due in the very frame the hand
            // acts in.
            self.handle = self.Invoke(&Runner::Ring, 2.0 / 60.0);
        } else {
            Runner& member = c.memberOfKeeper ? *scene.keeper : self;
            // The starter owns the routine because it makes this call, while the body may belong
            // to the keeper. The end of either one must end the routine.
            self.handle = self.StartRoutine(member.Tick(&self.GetWorld(), "tick"));
        }
    };
    Runner* hand = rig.Spawn<Runner>("Hand");
    hand->onFrame = [&c, &scene](Runner& self) {
        if (self.GetWorld().FrameNumber() == 5) c.act(scene);
    };
    rig.Step(5);
    // Whatever was switched off comes back: what ended stays ended.
    shelf->SetActive(true);
    // A routine that was merely paused while its owner was inactive would wake up here and add
    // marks in the five frames that follow.
    for (SceneObject* o : w.Objects()) o->SetActive(true);
    rig.Step(5);

    std::vector<std::string> expected;
    // A delayed call runs once, so one that ended leaves no mark at all and the list stays empty.
    if (c.delayed && !c.ends) expected = {"end 5"};
    if (!c.delayed) expected = {"tick 3", "tick 4"};
    // Ten frames run in all, so a routine left alone ticks through frame 10.
    if (!c.delayed && !c.ends)
        for (int f = 5; f <= 10; ++f) expected.push_back("tick " + std::to_string(f));
    EXPECT_EQ(Marks(rig), expected);
}

void DestroyStarter(Actors& s) {
    s.rig.world().Destroy(s.starter->Object());
}
void DeactivateStarter(Actors& s) {
    s.starter->Object().SetActive(false);
}
// The starter's own object is left untouched and goes inactive only through its parent.
void DeactivateParent(Actors& s) {
    s.shelf->SetActive(false);
}
void RemoveStarter(Actors& s) {
    s.starter->Object().Remove(*s.starter);
}
void StopHandle(Actors& s) {
    EXPECT_TRUE(s.starter->handle.Running());
    // Stopping takes effect at once, in the middle of the frame, as the check right after it
    // shows.
    s.starter->handle.Stop();
    EXPECT_FALSE(s.starter->handle.Running());
}
void StopAll(Actors& s) {
    s.starter->StopAllRoutines();
}
// The starter that runs the routine stays alive. Only the object whose method it is goes away.
void DestroyKeeper(Actors& s) {
    s.rig.world().Destroy(s.keeper->Object());
}
void RemoveKeeper(Actors& s) {
    s.keeper->Object().Remove(*s.keeper);
}
// The control case: without it, a routine that stopped for some other reason would pass the cases
// that expect an end.
void Nothing(Actors&) {}

INSTANTIATE_TEST_SUITE_P(
    Routines, Ownership,
    testing::Values(OwnershipCase{"left alone it runs on", false, false, Nothing, false},
                    OwnershipCase{"owner destroyed", false, false, DestroyStarter, true},
                    OwnershipCase{"owner deactivated", false, false, DeactivateStarter, true},
                    OwnershipCase{"owner's parent deactivated", false, false, DeactivateParent, true},
                    OwnershipCase{"owner component removed", false, false, RemoveStarter, true},
                    OwnershipCase{"stopped through its handle", false, false, StopHandle, true},
                    OwnershipCase{"owner stops all its routines", false, false, StopAll, true},
                    OwnershipCase{"member of another, left alone", false, true, Nothing, false},
                    OwnershipCase{"member of another, that object destroyed", false, true, DestroyKeeper, true},
                    OwnershipCase{"member of another, that component removed", false, true, RemoveKeeper, true},
                    OwnershipCase{"member of another, the starter destroyed", false, true, DestroyStarter, true}));

INSTANTIATE_TEST_SUITE_P(DelayedCalls, Ownership,
                         testing::Values(OwnershipCase{"left alone it is called", true, false, Nothing, false},
                                         OwnershipCase{"owner destroyed", true, false, DestroyStarter, true},
                                         OwnershipCase{"owner deactivated", true, false, DeactivateStarter, true},
                                         OwnershipCase{"owner's parent deactivated", true, false, DeactivateParent,
                                                       true},
                                         OwnershipCase{"owner component removed", true, false, RemoveStarter, true},
                                         OwnershipCase{"stopped through its handle", true, false, StopHandle, true}));

TEST(Routines, ACreatedRoutineWaitsForItsStartAndThenRunsLikeAnyOther) {
    EngineRig rig{MemoryAssets{}};
    World& w = rig.world();
    Runner* r = rig.Spawn<Runner>("Runner");
    rig.Step(2);
    // Calling the method only creates the routine. None of its body runs yet, so not even the
    // first mark is made.
    Routine later = r->Tick(&w, "later");
    { Routine dropped = r->Tick(&w, "dropped"); }
    rig.Step(3);
    EXPECT_TRUE(later.Pending());
    // Neither the waiting routine nor the one dropped without a start has run a step in these
    // three frames.
    EXPECT_TRUE(Marks(rig).empty());

    // The move hands the routine over, and Pending on the emptied object then tells that it has
    // nothing left to start.
    RoutineHandle h = r->StartRoutine(std::move(later));
    EXPECT_FALSE(later.Pending());
    EXPECT_TRUE(h.Running());
    rig.Step(2);
    h.Stop();
    rig.Step(2);
    // The start makes its mark in frame 5, two steps add 6 and 7, and the two steps after the stop
    // add none.
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"later 5", "later 6", "later 7"}));
    // Stopping a second time is allowed and changes nothing.
    h.Stop();
    EXPECT_FALSE(h.Running());
}

// The parameter says whether the exception comes in the first step, inside StartRoutine, or one
// frame later in the routine phase.
class Exceptions : public testing::TestWithParam<bool> {};

TEST_P(Exceptions, AnEscapingExceptionIsLoggedWithTheRoutinesNameEndsItAndIsCounted) {
    bool atOnce = GetParam();
    EngineRig rig{MemoryAssets{}};
    rig.expectedRoutineFailures = 1;
    World& w = rig.world();
    Runner* r = rig.Spawn<Runner>("Runner");
    rig.Step();
    r->StartRoutine(r->Tick(&w, "tick"));
    // When it throws at once, the exception must not come out of this call. The caller still gets
    // a handle, to a routine that has already ended.
    RoutineHandle h = r->StartRoutine(r->Explode(&w, atOnce));
    rig.Step(3);

    EXPECT_EQ(w.RoutineFailures(), 1);
    EXPECT_FALSE(h.Running());
    // Exactly one line is asserted, because the checks below read the first entry.
    auto logs = rig.Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Explode"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("the jar broke"), std::string::npos) << logs[0];
    // The failed routine is gone; its neighbour goes on.
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"tick 1", "explode 1", "tick 2", "tick 3", "tick 4"}));
}

// Readable names take the place of the default 0 and 1 in the test list.
INSTANTIATE_TEST_SUITE_P(Routines, Exceptions, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "InFirstStep" : "AfterAWait"; });

}  // namespace
}  // namespace lh::test
