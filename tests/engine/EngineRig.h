#pragma once
// A world for engine tests: the engine's components plus the tests' own, content from a map of strings or
// a fixture folder, recorded sound, a scripted pointer and the trace. The test components report every
// step they take to the trace as "call" events, so a test reads the order of steps as a call log.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Collider.h"
#include "DiskAssets.h"
#include "MemoryAssets.h"
#include "RecordingAudio.h"
#include "Registry.h"
#include "SceneDriver.h"
#include "ScriptedPointer.h"
#include "SpriteRenderer.h"
#include "World.h"

namespace lh::test {

// An SVG of the given size in px; a hundred px make one world unit.
inline std::string Svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"></svg>";
}

// Reports each step it takes as "<object> <step>", and "<object> gone" when it is deleted after a
// creation step.
class Probe : public Component {
public:
    Probe() = default;
    Probe(const Probe& o) : Component(o), count(o.count) {}
    ~Probe() override {
        if (world) world->Trace("call", label + " gone");
    }

    int count = 0;  // authored, and counted up by every frame step

    void OnCreate() override {
        world = &GetWorld();
        label = Object().Name();
        Note("create");
    }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        ++count;
        Note("frame");
    }
    void OnPress() override { Note("press"); }
    void OnRelease() override { Note("release"); }
    void Note(const std::string& what) { GetWorld().Trace("call", Object().Name() + " " + what); }

private:
    World* world = nullptr;  // kept so the destructor can still report once the object is gone
    std::string label;
};

// Holds every kind of reference a template can carry, to see where the references of a copy point.
class Holder : public Component {
public:
    ObjectRef Part;
    ObjectRef Elsewhere;
    List<ObjectRef> Parts;
    std::vector<ObjectRef> PartVector;
    Ref<Probe> PartProbe;
    List<int> Numbers;
};

// The test component types used by the fixture files.
inline void RegisterTestComponents(ComponentRegistry& r) {
    r.Add<Probe>("Probe").Field("count", &Probe::count);
    r.Add<Holder>("Holder")
        .Field("Part", &Holder::Part)
        .Field("Elsewhere", &Holder::Elsewhere)
        .Field("Parts", &Holder::Parts)
        .Field("PartVector", &Holder::PartVector)
        .Field("PartProbe", &Holder::PartProbe)
        .Field("Numbers", &Holder::Numbers);
}

struct RigOptions {
    int width = 1920, height = 1080;
    uint64_t seed = 1;
    // Test-only component types of one test, registered after the shared ones.
    std::function<void(ComponentRegistry&)> extraComponents = {};
};

class EngineRig {
public:
    static constexpr double Frame = 1.0 / 60.0;

    // Content from memory.
    explicit EngineRig(MemoryAssets files, RigOptions options = {})
        : EngineRig(std::make_unique<MemoryAssets>(std::move(files)), std::move(options)) {}
    // Content from a folder under tests/fixtures.
    explicit EngineRig(const std::string& fixtureFolder, RigOptions options = {})
        : EngineRig(std::make_unique<DiskAssets>(std::string(LH_FIXTURES) + "/" + fixtureFolder), std::move(options)) {}

    EngineRig(std::unique_ptr<AssetSource> source, RigOptions options) : assets(std::move(source)) {
        RegisterEngineComponents(registry);
        RegisterTestComponents(registry);
        if (options.extraComponents) options.extraComponents(registry);
        worldPtr = MakeTestWorld(*assets, registry, audio, trace, options.seed, options.width, options.height);
        worldPtr->LoadContent();
    }

    ~EngineRig() {
        EXPECT_EQ(worldPtr->RoutineFailures(), expectedRoutineFailures) << "routines that ended by an exception";
    }

    World& world() { return *worldPtr; }
    Camera& camera() { return worldPtr->MainCamera(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) worldPtr->Step(Frame, pointer.TakeFrame());
    }
    // The pointer at world points; the press or release is seen in the next step.
    void Press(Vec3 at) { pointer.PressAt(camera(), at); }
    void MoveTo(Vec3 at) { pointer.MoveToWorld(camera(), at); }
    void Release() { pointer.Release(); }

    // The "call" events so far, each "<object> <step>", leaving out those that `skip` matches.
    std::vector<std::string> Calls(const std::function<bool(const std::string&)>& skip = {}) const {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l.event == "call" && !(skip && skip(l.details))) out.push_back(l.details);
        return out;
    }
    // The "call" events without the frame steps, which are too many to list.
    std::vector<std::string> CallsButFrames() const {
        return Calls([](const std::string& d) { return d.ends_with(" frame"); });
    }
    void ClearTrace() { trace.clear(); }
    // The details of every trace event of that kind so far, in order.
    std::vector<std::string> Events(const std::string& event) const { return EventsOf(trace, event); }
    std::vector<std::string> Logs() const { return Events("log"); }

    // Creates a scene object at a world position with a fresh component of type T.
    template <class T>
    T* Spawn(const std::string& name, Vec3 at = {}, SceneObject* parent = nullptr) {
        SceneObject* o = worldPtr->CreateObject(name, parent);
        o->SetPosition(at);
        return o->Add<T>();
    }

    std::vector<TraceLine> trace;  // before the world, so the world's last reports still land
    RecordingAudio audio;
    ScriptedPointer pointer;
    int expectedRoutineFailures = 0;

private:
    std::unique_ptr<AssetSource> assets;
    ComponentRegistry registry;
    std::unique_ptr<World> worldPtr;
};

// Reports "<what> <frame>" as a "mark" event through the world it is handed, never through a component,
// so a routine that runs when it should not shows up in the trace instead of touching freed memory.
inline void Mark(World* w, const std::string& what) {
    w->Trace("mark", what + " " + std::to_string(w->FrameNumber()));
}

// The marks so far, each "<what> <frame>".
inline std::vector<std::string> Marks(const EngineRig& rig) {
    return rig.Events("mark");
}

// The first object of that name in scene order, active or not; null when there is none.
inline SceneObject* Named(World& w, const std::string& name) {
    for (SceneObject* o : w.Objects())
        if (o->Name() == name) return o;
    return nullptr;
}

inline void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace lh::test
