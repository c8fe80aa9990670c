#pragma once
// Test kit: a world on the real assets (or a fixture folder laid over them), stepped in frames of
// 1/60 s, with a scripted pointer at world points and a record of sounds, trace events and log lines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DiskAssets.h"
#include "RecordingAudio.h"
#include "Registry.h"
#include "ScriptedPointer.h"
#include "World.h"

namespace lh::test {

// The build's assets folder, optionally with a fixture folder in front: a file in the fixture folder
// hides the real one of the same path.
class LayeredAssets : public AssetSource {
public:
    explicit LayeredAssets(std::string fixtureFolder = "");
    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::string Problem(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const override;
    std::vector<std::string> ListTree(const std::string& folder, const std::string& extension) const override;
    std::string Describe(const std::string& path) const override;

private:
    std::unique_ptr<DiskAssets> fixture;
    DiskAssets real;
};

struct TraceLine {
    double time;
    std::string event, details;
};

struct DriverOptions {
    std::string fixture;  // a folder under tests/fixtures, laid over the real assets
    uint64_t seed = 1;
    int width = 1920, height = 1080;
    // Test-only component types, registered after the game's own.
    std::function<void(ComponentRegistry&)> extraComponents;
};

// The details of the trace's events of that kind, in order.
std::vector<std::string> EventsOf(const std::vector<TraceLine>& trace, const std::string& event);

// A world for tests on `assets` with the component types of `registry`, its sounds recorded into `audio`
// and its trace events appended to `trace`, with the seed and screen size given. Its content is not read
// yet.
std::unique_ptr<World> MakeTestWorld(AssetSource& assets, ComponentRegistry& registry, RecordingAudio& audio,
                                     std::vector<TraceLine>& trace, uint64_t seed, int width, int height);

class SceneDriver {
public:
    static constexpr double Frame = 1.0 / 60.0;

    // Loads `scene` (when not empty) after reading the content. Content errors throw ContentError.
    explicit SceneDriver(const std::string& scene = "", DriverOptions options = {});
    ~SceneDriver();

    World& world() { return *worldPtr; }
    Camera& camera() { return worldPtr->MainCamera(); }

    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Steps until `done` holds, at most `seconds`; true when it came true.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    // Pointer at world points; the press or release is seen in the next step.
    void Press(Vec3 at);
    void MoveTo(Vec3 at);
    void Release();
    // Press, move there over `frames` steps, release, and one more step for the release.
    void Drag(Vec3 from, Vec3 to, int frames = 10);
    void Tap(Vec3 at);

    SceneObject* Find(const std::string& name) const { return worldPtr->FindActive(name); }
    // Every live object of that name, active or not.
    std::vector<SceneObject*> All(const std::string& name) const;

    std::vector<TraceLine> trace;
    std::vector<std::string> Events(const std::string& event) const;
    RecordingAudio audio;
    ScriptedPointer pointer;

private:
    LayeredAssets assets;
    ComponentRegistry registry;
    std::unique_ptr<World> worldPtr;
};

// Loading `scene` must stop with a content error whose message names the scene's file and contains each
// text of `mentions` (a field, an expectation).
void ExpectContentError(const std::string& scene, const DriverOptions& options,
                        const std::vector<std::string>& mentions);

// A fixture scene that its content checks must reject, the field the message must name
// ("Level7Spawn.TargetPosition") and a piece of what it must say was expected.
struct BadContent {
    const char* scene;
    const char* field;
    const char* expected;
};
// ExpectContentError for each case of the table, all in the fixture folder of `options`.
void ExpectContentErrors(const std::vector<BadContent>& cases, const DriverOptions& options);

}  // namespace lh::test
