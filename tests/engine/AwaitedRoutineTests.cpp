// A routine that awaits another: when each part runs, who ends them, and where an exception goes.

#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineRig.h"

namespace lh::test {
namespace {

// Free routines, as the level pieces are.
Routine Ticks(World* w, std::string name, int count) {
    // The name is taken by value, so the routine's frame keeps its own copy across the waits. A
    // count of 2 marks two frames and then the end in the third.
    for (int i = 0; i < count; ++i) {
        Mark(w, name);
        co_await NextFrame();
    }
    Mark(w, name + " done");
}
// Ends without waiting, so a routine that awaits it goes on within the same frame.
Routine AtOnce(World* w) {
    Mark(w, "at once");
    // As the body has no wait, this co_return is what makes the function a coroutine.
    co_return;
}
Routine Nested(World* w) {
    Mark(w, "outer");
    co_await Ticks(w, "inner", 2);
    Mark(w, "outer again");
}
// With atOnce the exception comes before any wait, within the caller's own first step; otherwise
// it comes a frame later, when the routine is resumed.
Routine Breaks(World* w, bool atOnce) {
    Mark(w, "breaks");
    if (!atOnce) co_await NextFrame();
    throw std::runtime_error("the cup fell");
}

class Caller : public Component {
public:
    RoutineHandle handle;
    Routine Sequence(World* w) {
        Mark(w, "begin");
        co_await Ticks(w, "tick", 2);
        Mark(w, "between");
        co_await AtOnce(w);
        Mark(w, "after");
    }
    // A chain of three: this routine waits for Nested, which waits for Ticks.
    Routine Deep(World* w) {
        co_await Nested(w);
        Mark(w, "caller again");
    }
    Routine Catches(World* w, bool atOnce) {
        try {
            co_await Breaks(w, atOnce);
        } catch (const std::runtime_error& e) {
            Mark(w, std::string("caught ") + e.what());
        }
        // C++ forbids co_await inside a handler, so this wait stands after the try block. It shows
        // that the caller can still wait once it has caught something.
        co_await NextFrame();
        Mark(w, "goes on");
    }
    Routine Lets(World* w) {
        co_await Breaks(w, false);
        Mark(w, "never");
    }
    // Beat loops without end, so the chain stops only from outside, and the mark after it must not
    // appear.
    Routine AwaitsMember(World* w, Caller* other) {
        co_await other->Beat(w);
        Mark(w, "never");
    }
    Routine Beat(World* w) {
        for (;;) {
            Mark(w, "beat");
            co_await NextFrame();
        }
    }
};

struct Awaits : ::testing::Test {
    // The body runs after the member initialisers, so the null default of caller does not
    // overwrite the spawned component, and rig already exists.
    Awaits() : rig(MemoryAssets{}) { caller = rig.Spawn<Caller>("Caller"); }
    World* w() { return &rig.world(); }
    EngineRig rig;
    Caller* caller = nullptr;
};

// The number behind each mark is the frame. One step is done before the start, so the sequence
// begins in frame 1; Ticks ends in frame 3, and as no further wait follows, the rest runs in that
// frame too.
TEST_F(Awaits, TheAwaitedRoutineStepsAtOnceAndTheCallerGoesOnInTheStepItEnds) {
    rig.Step();
    caller->StartRoutine(caller->Sequence(w()));
    rig.Step(4);
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"begin 1", "tick 1", "tick 2", "tick done 3", "between 3",
                                                    "at once 3", "after 3"}));
}

TEST_F(Awaits, AChainOfAwaitsResumesOnlyItsInnermostRoutine) {
    rig.Step();
    caller->StartRoutine(caller->Deep(w()));
    rig.Step(4);
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"outer 1", "inner 1", "inner 2", "inner done 3", "outer again 3",
                                                    "caller again 3"}));
}

// Stopped through the caller's handle, by the owner's deactivation, or by the destruction of the
// component whose member routine is awaited: in each case no part of the chain runs again.
TEST_F(Awaits, StoppingTheCallerOrLosingAnyOwnerEndsTheWholeChain) {
    enum class How { Handle, Deactivate, AwaitedMemberGone };
    for (How how : {How::Handle, How::Deactivate, How::AwaitedMemberGone}) {
        // A fresh world for each way of stopping, so marks left by the previous one cannot count.
        EngineRig r{MemoryAssets{}};
        Caller* c = r.Spawn<Caller>("Caller");
        Caller* other = r.Spawn<Caller>("Other");
        World* world = &r.world();
        r.Step();
        RoutineHandle h = how == How::AwaitedMemberGone ? c->StartRoutine(c->AwaitsMember(world, other))
                                                        : c->StartRoutine(c->Deep(world));
        r.Step();
        if (how == How::Handle) h.Stop();
        if (how == How::Deactivate) c->Object().SetActive(false);
        if (how == How::AwaitedMemberGone) world->Destroy(other->Object());
        // The chain would go on marking in the steps below if any part of it were still alive, so
        // an unchanged count shows that it has ended.
        size_t before = Marks(r).size();
        r.Step(5);
        EXPECT_EQ(Marks(r).size(), before) << static_cast<int>(how);
        EXPECT_FALSE(h.Running());
    }
}

TEST_F(Awaits, AnExceptionInTheAwaitedRoutineGoesOnInTheCaller) {
    rig.Step();
    // The routine started first also runs first in a frame, which puts "goes on 2" ahead of
    // "caught the cup fell 2".
    for (bool atOnce : {true, false}) caller->StartRoutine(caller->Catches(w(), atOnce));
    rig.Step(3);
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"breaks 1", "caught the cup fell 1", "breaks 1", "goes on 2",
                                                    "caught the cup fell 2", "goes on 3"}));

    rig.ClearTrace();
    // Lets has no handler, so the exception ends the started routine. The world counts one
    // failure, logs the exception's text and keeps stepping; the rig is told beforehand to expect
    // that one.
    rig.expectedRoutineFailures = 1;
    caller->StartRoutine(caller->Lets(w()));
    rig.Step(2);
    EXPECT_EQ(rig.world().RoutineFailures(), 1);
    ASSERT_EQ(rig.Logs().size(), 1u);
    EXPECT_NE(rig.Logs()[0].find("the cup fell"), std::string::npos);
    EXPECT_EQ(Marks(rig), (std::vector<std::string>{"breaks 4"}));
}

}  // namespace
}  // namespace lh::test
