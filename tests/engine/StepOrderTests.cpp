// The order of the steps: creation and activation at load, start before the first frame step, the steps
// of clones and of objects activated later, and the phases of one frame.

#include <gtest/gtest.h>

#include "EngineRig.h"

namespace lh::test {
namespace {

using Calls = std::vector<std::string>;

// Clones its source in the frame step of one frame, reporting around the call.
class Cloner : public Probe {
public:
    ObjectRef Source;
    // Frames count from 1, so the default of 0 matches none and nothing is cloned until a test
    // sets this.
    uint64_t atFrame = 0;
    void OnFrame() override {
        // Runs first so that the "frame" line comes ahead of the two notes.
        Probe::OnFrame();
        if (GetWorld().FrameNumber() != atFrame) return;
        Note("cloning");
        // Whatever is traced between the two notes must have run inside this call.
        GetWorld().Clone(*Source, {3, 0, 0}, Quat{});
        Note("cloned");
    }
};

TEST(StepOrder, SceneLoadCreatesThenActivatesEachActiveObjectInFileOrderAndStartsOnlyInTheFirstFrame) {
    EngineRig rig{"engine"};
    rig.world().LoadSceneNow("StepOrder");
    // Two lines for A because each of its components reports for itself: all of them are created
    // before the first is activated. The child A1 follows its parent and comes before C, and B,
    // which is inactive, makes no call at all.
    EXPECT_EQ(rig.Calls(), (Calls{"A create", "A create", "A activate", "A activate", "A1 create", "A1 activate",
                                  "C create", "C activate"}));

    rig.ClearTrace();
    rig.Step();
    // All starts come before the first frame step, rather than each object starting and stepping
    // in turn.
    EXPECT_EQ(rig.Calls(),
              (Calls{"A start", "A start", "A1 start", "C start", "A frame", "A frame", "A1 frame", "C frame"}));

    rig.ClearTrace();
    rig.Step();
    EXPECT_EQ(rig.Calls(), (Calls{"A frame", "A frame", "A1 frame", "C frame"}));
}

TEST(StepOrder, AnObjectActivatedLaterIsCreatedOnItsFirstActivationAndStartedInTheNextFrame) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    w.LoadSceneNow("StepOrder");
    rig.Step(2);
    SceneObject* b = nullptr;
    // B is looked up in the full list, since FindActive does not return inactive objects.
    for (SceneObject* o : w.Objects())
        if (o->Name() == "B") b = o;
    ASSERT_NE(b, nullptr);

    rig.ClearTrace();
    b->SetActive(true);
    // No frame has run since SetActive, so creation and activation, the child's included, happen
    // inside that call.
    EXPECT_EQ(rig.Calls(), (Calls{"B create", "B activate", "B1 create", "B1 activate"}));
    rig.ClearTrace();
    rig.Step();
    // B was activated last but steps between A1 and C: frame steps follow the order of the scene,
    // not of activation.
    EXPECT_EQ(rig.Calls(),
              (Calls{"B start", "B1 start", "A frame", "A frame", "A1 frame", "B frame", "B1 frame", "C frame"}));

    // Switching off and on again activates anew, but never creates or starts twice.
    rig.ClearTrace();
    b->SetActive(false);
    // A frame passes after each switch, so a second start would have had its chance to show.
    rig.Step();
    b->SetActive(true);
    rig.Step();
    EXPECT_EQ(rig.CallsButFrames(), (Calls{"B deactivate", "B1 deactivate", "B activate", "B1 activate"}));
}

TEST(StepOrder, CloneCreatesAndActivatesBeforeReturningAndStartsBeforeItsFirstFrameStep) {
    EngineRig rig{"engine"};
    World& w = rig.world();
    Cloner* gardener = rig.Spawn<Cloner>("Gardener");
    gardener->Source = w.Template("Seed");
    gardener->atFrame = 3;
    // Runs frames 1 and 2, so the next Step is frame 3, the one that clones.
    rig.Step(2);

    rig.ClearTrace();
    rig.Step();
    // The new objects take no frame step in the frame that made them, so the list ends with the
    // cloner's own note.
    EXPECT_EQ(rig.Calls(), (Calls{"Gardener frame", "Gardener cloning", "Seed create", "Seed activate", "Sprout create",
                                  "Sprout activate", "Gardener cloned"}));
    rig.ClearTrace();
    rig.Step();
    EXPECT_EQ(rig.Calls(), (Calls{"Seed start", "Sprout start", "Gardener frame", "Seed frame", "Sprout frame"}));
}

// Leaves a mark in every phase of the frame it is told about.
class Orderly : public Probe {
public:
    ObjectRef Victim;
    // Matches the test below, which steps three frames before the one it examines.
    uint64_t busyFrame = 4;

    void OnStart() override {
        Probe::OnStart();
        StartRoutine(Pulse());
        // Due at the busy frame: started at 1/60 s, due 3/60 s later.
        Invoke(&Orderly::Ring, 0.05);
    }
    void OnFrame() override {
        Probe::OnFrame();
        if (GetWorld().FrameNumber() != busyFrame) return;
        // Both requests are made in the middle of the frame. The victim is deactivated at once but
        // removed only after the routines and delayed calls, and the load waits until the frame is
        // over.
        GetWorld().Destroy(*Victim);
        GetWorld().LoadScene("Next");
    }
    Routine Pulse() {
        for (;;) {
            // Awaited on every pass, ahead of the check, so the endless loop always gives control
            // back.
            co_await NextFrame();
            if (GetWorld().FrameNumber() == busyFrame) Note("routine");
        }
    }
    void Ring() { Note("delayed"); }
};

TEST(StepOrder, OneFrameRunsStartsInputFrameStepsRoutinesRemovalThenTheRequestedSceneLoad) {
    MemoryAssets files{
        {"scenes/Order.json", R"({"objects": [
            {"id": "player", "name": "Player",
             "components": [{"type": "Orderly", "Victim": "#victim"}, {"type": "BoxCollider", "size": [2, 2]}]},
            {"id": "victim", "name": "Victim", "components": [{"type": "Probe"}]},
            {"id": "late", "name": "Late", "active": false, "components": [{"type": "Probe"}]}]})"},
        {"scenes/Next.json", R"({"objects": [{"id": "next", "name": "Next", "components": [{"type": "Probe"}]}]})"}};
    // The scene text can name Orderly and fill its Victim only because this rig registers the type
    // and the field.
    EngineRig rig{std::move(files), {.extraComponents = [](ComponentRegistry& r) {
                      r.Add<Orderly>("Orderly").Field("Victim", &Orderly::Victim);
                  }}};
    World& w = rig.world();
    w.AddFrameObserver([&w] { w.Trace("call", "observer"); });
    w.LoadSceneNow("Order");
    rig.Step(3);

    rig.ClearTrace();
    // Index 2 is Late, as objects are listed in file order. It is activated between frames, so its
    // start opens the next one.
    w.Objects()[2]->SetActive(true);
    // The point lies inside the player's 2 by 2 box, which is why the player reports the press.
    rig.Press({0, 0, 0});
    rig.Step();
    // There is no "Victim frame", because the player steps first and destroys it, and no "Next
    // start", because the new scene first starts in the following frame. The observer comes last,
    // after the load.
    EXPECT_EQ(rig.Calls(), (Calls{"Late create", "Late activate",
                                  // the frame
                                  "Late start", "Player press", "Player frame", "Victim deactivate", "Late frame",
                                  "Player routine", "Player delayed", "Victim gone",
                                  // the next scene, between frames
                                  "Player deactivate", "Late deactivate", "Player gone", "Late gone", "Next create",
                                  "Next activate", "observer"}));
    EXPECT_EQ(w.SceneName(), "Next");
}

TEST(StepOrder, LogLinesReachTheTraceSinkStampedWithGameTime) {
    EngineRig rig{MemoryAssets{}};
    rig.Step(30);
    rig.world().Log("the cat is hungry");
    // The world is empty, so thirty frames add nothing and the log line is the only entry, stamped
    // 30 / 60 = 0.5 s.
    ASSERT_EQ(rig.trace.size(), 1u);
    EXPECT_EQ(rig.trace[0].event, "log");
    EXPECT_EQ(rig.trace[0].details, "the cat is hungry");
    EXPECT_NEAR(rig.trace[0].time, 0.5, 1e-9);
}

}  // namespace
}  // namespace lh::test
