/*
 * Plays a drag level for tests through a SceneDriver. A LevelShape supplies functions that look up
 * the slots and targets in the live world at each call, so nothing found in an earlier scene is
 * reused. Item helpers go from a slot to its target and drag between them; finger helpers step the
 * world and compare the hint finger with its park position. Many helpers advance frames, so the
 * order of calls changes what later ones see.
 */
#include "LevelDriver.h"

#include <gtest/gtest.h>

#include "Random.h"
#include "SceneObject.h"
#include "framework/DragLevel.h"
#include "framework/DragLevelSpawn.h"
#include "framework/MoveItem.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh::test {

namespace {
constexpr double MaxFingerRun = 30;  // seconds; a finger run ends long before
}  // namespace

std::vector<std::string> Names(const List<ObjectRef>& list) {
    std::vector<std::string> out;
    for (const ObjectRef& o : list) out.push_back(o->Name());
    return out;
}

// The lambda holds its own copy of the controller's name because it runs after this call has
// returned. The named object must be active and carry a DragLevel by then.
LevelShape DataShape(std::string scene, std::string controllerObject) {
    auto definition = [controllerObject](World& w) { return w.FindActive(controllerObject)->Get<DragLevel>()->Facts(); };
    return {std::move(scene), definition, ListOn(controllerObject, &DragLevelSpawn::SpawnPosition),
            ListOn(controllerObject, &DragLevel::AllEmpty)};
}

LevelDriver::LevelDriver(const LevelShape& s, DriverOptions options, const std::string& scene)
    : shape(s), d(scene.empty() ? s.scene : scene, std::move(options)) {}

SceneObject* LevelDriver::Slot(int i) {
    return shape.slots(d.world())[i].Get();
}

int LevelDriver::Slots() {
    return shape.slots(d.world()).Count();
}

SceneObject* LevelDriver::TargetOf(const SceneObject& item) {
    return Definition().TargetOf(item, shape.targets(d.world()));
}

// Empty target references are skipped; null means that every remaining target matches the item.
SceneObject* LevelDriver::TargetNotOf(const SceneObject& item) {
    for (const ObjectRef& target : shape.targets(d.world()))
        if (target && !Definition().Matches(item, *target)) return target.Get();
    return nullptr;
}

bool LevelDriver::WaitUntilHome(SceneObject& item, double seconds) {
    MoveItem* move = item.Get<MoveItem>();
    if (!move) return false;
    return d.RunUntil([&] { return move->Started() && PositionsEqual(item.Position(), move->StartPosition); }, seconds);
}

void LevelDriver::DragSlot(int i, Vec3 to) {
    SceneObject* item = Slot(i);
    ASSERT_NE(item, nullptr) << "slot " << i;
    ASSERT_TRUE(WaitUntilHome(*item)) << "slot " << i << " never came home";
    d.Drag(item->Position(), to);
}

// The target's position is read before DragSlot waits for the item, so the drag ends where the
// target stood at the call.
void LevelDriver::PutAway(int i) {
    SceneObject* item = Slot(i);
    ASSERT_NE(item, nullptr) << "slot " << i;
    SceneObject* target = TargetOf(*item);
    ASSERT_NE(target, nullptr) << "no target for " << item->Name();
    DragSlot(i, target->Position());
}

Vec3 LevelDriver::FingerAt() {
    return d.Find("Finger")->Position();
}

bool LevelDriver::FingerParked() {
    return PositionsEqual(FingerAt(), Definition().park);
}

FingerRun LevelDriver::RunFinger(double seconds) {
    FingerRun run;
    if (!d.RunUntil([&] { return !FingerParked(); }, seconds)) return run;
    run.shown = true;
    run.shownAt = d.world().Time();
    run.first = run.last = FingerAt();
    double end = run.shownAt + MaxFingerRun;
    while (!FingerParked() && d.world().Time() < end) {
        // Recorded before the step: for a finger seen at A, then B, then parked, `last` stays B.
        run.last = FingerAt();
        d.Step();
    }
    return run;
}

Vec3 LevelDriver::LastBeforePark(Vec3 park) {
    Vec3 last = FingerAt();
    double end = d.world().Time() + MaxFingerRun;
    while (!PositionsEqual(FingerAt(), park)) {
        if (d.world().Time() >= end) {
            // A non-fatal failure, since gtest's ASSERT macros cannot be used in a function that
            // returns a value.
            ADD_FAILURE() << "the finger's run had not ended after " << MaxFingerRun << " s";
            break;
        }
        last = FingerAt();
        d.Step();
    }
    return last;
}

void LevelDriver::ExpectFingerStaysAt(Vec3 park, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        d.Step();
        ASSERT_TRUE(PositionsEqual(FingerAt(), park)) << "frame " << frame;
    }
}

// `seconds` is a limit on the world's clock, not a duration: called at time 50 with 60, it taps
// for about 10 seconds.
void LevelDriver::TapEverywhereUntilWon(uint64_t seed, double seconds, const std::function<void()>& afterEachTap) {
    Random taps(seed);
    while (WinBobbles::Victory != 0 && d.world().Time() < seconds) {
        d.Tap({taps.Range(-8.5f, 8.5f), taps.Range(-4.8f, 4.8f), 0});
        afterEachTap();
        // A failed ASSERT in the callback leaves only the callback, so the loop must stop itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

int LevelDriver::Clicks() {
    int n = 0;
    // The comparison adds 1 or 0; the volume tells these clicks from other plays of the same clip.
    for (const auto& p : d.audio.plays) n += d.world().Sounds().Name(p.clip) == "click" && p.volume == SoundClickItem::ClickVolume;
    return n;
}

}  // namespace lh::test
