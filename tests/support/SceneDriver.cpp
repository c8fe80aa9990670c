/*
 * Builds the world a test runs in and moves it on frame by frame. The constructor registers the
 * component types, creates the world, starts watching game events, reads the content and then
 * loads the scene; what the world traces and plays lands in the driver's own records. Pointer
 * calls merely set up the scripted pointer, and Step hands its state to the world, so a gesture
 * needs a step between its parts. The asset lookups ask the fixture folder first and fall back to
 * the build's folder. At the end, helpers check that broken scenes are refused with a useful
 * message.
 */
#include "SceneDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameComponents.h"
#include "GameEvents.h"

namespace lh::test {

LayeredAssets::LayeredAssets(std::string fixtureFolder) : real(LH_BUILD_ASSETS) {
    // Without a folder name `fixture` stays null, and every lookup below then goes straight to the
    // real assets.
    if (!fixtureFolder.empty()) fixture = std::make_unique<DiskAssets>(std::string(LH_FIXTURES) + "/" + fixtureFolder);
}

// A fixture's file hides the real one, also when it cannot be read: that is what it shows.
std::optional<std::string> LayeredAssets::Read(const std::string& path) const {
    if (fixture && fixture->Exists(path)) return fixture->Read(path);
    return real.Read(path);
}

// Picks the layer by the same test as Read, so the problem reported belongs to the file that Read
// tried.
std::string LayeredAssets::Problem(const std::string& path) const {
    if (fixture && fixture->Exists(path)) return fixture->Problem(path);
    return real.Problem(path);
}

bool LayeredAssets::Exists(const std::string& path) const {
    return (fixture && fixture->Exists(path)) || real.Exists(path);
}

std::vector<std::string> LayeredAssets::List(const std::string& folder, const std::string& extension) const {
    // The set drops a name found in both layers and sorts the rest, so the order does not depend
    // on which folder a file came from.
    std::set<std::string> names;
    for (auto& n : real.List(folder, extension)) names.insert(n);
    if (fixture)
        for (auto& n : fixture->List(folder, extension)) names.insert(n);
    return {names.begin(), names.end()};
}

std::vector<std::string> LayeredAssets::ListTree(const std::string& folder, const std::string& extension) const {
    std::set<std::string> names;
    for (auto& n : real.ListTree(folder, extension)) names.insert(n);
    if (fixture)
        for (auto& n : fixture->ListTree(folder, extension)) names.insert(n);
    return {names.begin(), names.end()};
}

std::string LayeredAssets::Describe(const std::string& path) const {
    if (fixture && fixture->Exists(path)) return fixture->Describe(path);
    return real.Describe(path);
}

std::unique_ptr<World> MakeTestWorld(AssetSource& assets, ComponentRegistry& registry, RecordingAudio& audio,
                                     std::vector<TraceLine>& trace, uint64_t seed, int width, int height) {
    WorldConfig config;
    config.assets = &assets;
    config.registry = &registry;
    config.audio = &audio;
    config.seed = seed;
    config.screenWidth = width;
    config.screenHeight = height;
    auto world = std::make_unique<World>(config);
    // The sink holds a reference to the caller's vector, which must outlive the world. The views
    // are copied into strings because the record is read long after the call.
    world->SetTraceSink([&trace](double t, std::string_view e, std::string_view d) {
        trace.push_back({t, std::string(e), std::string(d)});
    });
    return world;
}

SceneDriver::SceneDriver(const std::string& scene, DriverOptions options) : assets(options.fixture) {
    RegisterGameComponents(registry);
    // Extra types have to be registered before a scene is loaded that uses them.
    if (options.extraComponents) options.extraComponents(registry);
    worldPtr = MakeTestWorld(assets, registry, audio, trace, options.seed, options.width, options.height);
    // Set up before any content or scene is loaded, so that events from the loading itself can be
    // seen too.
    WatchGameEvents(*worldPtr);
    worldPtr->LoadContent();
    if (!scene.empty()) worldPtr->LoadSceneNow(scene);
}

SceneDriver::~SceneDriver() {
    // A routine that failed by an exception is a failed test, even when every assertion held.
    if (worldPtr) {
        // The destructor does not run when the constructor throws, so a scene refused with
        // ContentError never reaches this check.
        EXPECT_EQ(worldPtr->RoutineFailures(), 0) << "a routine ended by an exception";
    }
}

void SceneDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) worldPtr->Step(Frame, pointer.TakeFrame());
}

void SceneDriver::RunSeconds(double seconds) {
    // Half a frame of slack keeps rounding in the summed time from adding or losing a step. With
    // time moving by Frame, one second from 0 ends at 0.9917: step 60 starts at 0.9833 and the
    // loop stops at 1.0.
    double end = worldPtr->Time() + seconds - Frame * 0.5;
    while (worldPtr->Time() < end) Step();
}

bool SceneDriver::RunUntil(const std::function<bool()>& done, double seconds) {
    double end = worldPtr->Time() + seconds;
    // The condition is tested before the clock: if it already holds no frame is stepped, and one
    // that comes true in the last frame still counts.
    while (!done()) {
        if (worldPtr->Time() >= end) return false;
        Step();
    }
    return true;
}

void SceneDriver::Press(Vec3 at) { pointer.PressAt(camera(), at); }
void SceneDriver::MoveTo(Vec3 at) { pointer.MoveToWorld(camera(), at); }
void SceneDriver::Release() { pointer.Release(); }

void SceneDriver::Drag(Vec3 from, Vec3 to, int frames) {
    // The press gets a frame of its own, so the world sees the pointer go down at `from` before it
    // moves. With 10 frames the pointer then visits 0.1, 0.2 up to 1.0 of the way, and the whole
    // drag takes 12 steps.
    Press(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(from + (to - from) * u);
        Step();
    }
    Release();
    Step();
}

void SceneDriver::Tap(Vec3 at) {
    Press(at);
    Step();
    Release();
    Step();
}

std::vector<SceneObject*> SceneDriver::All(const std::string& name) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : worldPtr->Objects())
        if (o->Name() == name) out.push_back(o);
    return out;
}

std::vector<std::string> EventsOf(const std::vector<TraceLine>& trace, const std::string& event) {
    std::vector<std::string> out;
    for (auto& l : trace)
        if (l.event == event) out.push_back(l.details);
    return out;
}

std::vector<std::string> SceneDriver::Events(const std::string& event) const {
    return EventsOf(trace, event);
}

void ExpectContentError(const std::string& scene, const DriverOptions& options,
                        const std::vector<std::string>& mentions) {
    try {
        SceneDriver d(scene, options);
        // Reached when the constructor did not throw. An exception of another type is not caught
        // here and leaves the function.
        ADD_FAILURE() << scene << " loaded";
    } catch (const ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(scene + ".json"), std::string::npos) << m;
        for (auto& text : mentions) EXPECT_NE(m.find(text), std::string::npos) << m;
    }
}

void ExpectContentErrors(const std::vector<BadContent>& cases, const DriverOptions& options) {
    for (const BadContent& c : cases) {
        // Adds the scene's name to the failures of this case, since all cases fail at the same
        // source lines.
        SCOPED_TRACE(c.scene);
        ExpectContentError(c.scene, options, {std::string("field ") + c.field, c.expected});
    }
}

}  // namespace lh::test
