#pragma once
// The world: the current scene's objects, the template store, the frame loop, routines, queries and the
// engine services that components reach through their scene object.
//
// Frame order (World::Step):
//   0. start steps that are due (objects loaded, cloned or activated since the last frame); a front end
//      runs this phase through BeginFrame before it draws, so nothing is drawn before its start step
//   1. input: press handlers go to the topmost collider under a new press, release handlers to the
//      object that took that press; user-interface buttons are clicked
//   2. frame steps, in scene order and then clone order
//   3. routines and delayed calls whose waits are over, in the order they were started
//   4. destroyed objects are removed; a requested scene load happens now
// A front end draws between two frames from BuildDrawList, after BeginFrame has run the next phase 0.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Assets.h"
#include "Camera.h"
#include "Component.h"
#include "Platform.h"
#include "Random.h"
#include "Ref.h"
#include "Routine.h"
#include "SceneCatalogue.h"
#include "SceneObject.h"

namespace lh {

class ComponentRegistry;
class Collider;
class Drawable;
class UiButton;

// The pointer as game code reads it during a frame.
class InputState {
public:
    bool GetMouseButtonDown(int button) const { return button == 0 && frame.buttonDown; }
    bool GetMouseButtonUp(int button) const { return button == 0 && frame.buttonUp; }
    bool GetMouseButton(int button) const { return button == 0 && frame.buttonHeld; }
    Vec2 MousePosition() const { return frame.mouse; }
    int TouchCount() const { return frame.touchCount; }
    Vec2 Touch(int i) const { return frame.touches[static_cast<size_t>(i)]; }
    const InputFrame& Frame() const { return frame; }

private:
    friend class World;
    InputFrame frame;
};

// Raised by scene loading when content is wrong; the message names file, object, field and expectation.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WorldConfig {
    const AssetSource* assets = nullptr;
    const ComponentRegistry* registry = nullptr;
    AudioOut* audio = nullptr;  // silent when not given
    uint64_t seed = 1;
    int screenWidth = 1920, screenHeight = 1080;
    std::string systemLanguage = "English";
};

class World {
public:
    explicit World(const WorldConfig& config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- content
    // Reads assets/project.json and every template; throws ContentError on bad content.
    void LoadContent();
    // Reads project.json, the catalogue and every template again and the sprites' sizes (an author's edit,
    // --watch), dropping the templates read before; the scene goes on as it is until the caller loads one.
    // Check the new content first (in a world of its own): a ContentError here leaves the templates half
    // read.
    void ReloadContent();
    // Checks a scene file completely without running anything; throws ContentError. Returns the type
    // names of the components the scene holds, its includes' included.
    std::set<std::string> ValidateScene(const std::string& name);
    bool SceneExists(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    // Replaces the current scene at once (start-up and tests). Throws ContentError; nothing of a bad
    // scene is built.
    void LoadSceneNow(const std::string& name);
    // Asks for a scene load, carried out between frames.
    void LoadScene(const std::string& name);
    const std::string& SceneName() const { return sceneName; }
    SceneObject* Template(const std::string& name) const;
    int LayerByName(std::string_view name) const;
    // The scenes in catalogue order, from catalogue.json (read by LoadContent).
    const SceneCatalogue& Catalogue() const { return catalogue; }

    // ---- the frame
    // One frame of `seconds` game time with the pointer as `input` (phases 0 to 4 above).
    void Step(double seconds, const InputFrame& input);
    // Phase 0 of the next frame, ahead of its Step: advances the time by `seconds` and runs the start
    // steps that are due. A front end calls it before drawing, so an object just cloned, activated or
    // loaded is drawn as its start step left it; the Step that follows goes on from phase 1 with the
    // length given here. Once per frame: a second call before that Step does nothing.
    void BeginFrame(double seconds);
    double Time() const { return time; }
    uint64_t FrameNumber() const { return frameNumber; }
    // The game time the current frame advanced by.
    double DeltaTime() const { return deltaTime; }

    // ---- objects
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Copies a template (or any object) with its children into the scene at a world position and
    // rotation. Creation and activation steps run before it returns; the start step before its first
    // frame step. References inside the copied tree point to the copies.
    SceneObject* Clone(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // The object takes no more steps and its routines end now; it is removed at the end of the frame.
    void Destroy(SceneObject& object);
    // The first active object of that name, in scene order.
    SceneObject* FindActive(std::string_view name) const;
    void MarkSurvivesLoads(SceneObject& object);
    // Every live object of the scene, in scene order (templates excluded).
    std::vector<SceneObject*> Objects() const;
    // The live objects of the scene named `name`, in scene order, kept up to date as objects join the
    // scene, are renamed or are removed, so that a watcher never walks the scene for them (a destroyed one
    // reads as empty until the frame ends). The list lives as long as the world.
    const std::vector<ObjectRef>& Named(const std::string& name);
    // Goes up with every scene load, a scene loaded again included.
    uint64_t SceneLoads() const { return sceneLoads; }

    // ---- queries: enabled colliders of active objects on the mask's layers; the topmost wins
    Collider* RayQuery(Vec2 point, uint32_t mask) const;
    Collider* OverlapCircle(Vec2 center, float radius, uint32_t mask) const;
    // Every collider the circle overlaps, the topmost first.
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, uint32_t mask) const;

    // ---- the press: whether the game used the latest press (a button took it, or a component claimed
    // it); a front end lets another finger take over from a finger whose press nothing used.
    void ClaimPress() { pressClaimed = true; }
    bool PressClaimed() const { return pressClaimed; }

    // ---- services
    Camera& MainCamera() { return camera; }
    const Camera& MainCamera() const { return camera; }
    const InputState& Input() const { return input; }
    Random& Rng() { return random; }
    // A second generator for looks only (particles, sway), so effects never change the game's draws.
    Random& EffectsRng() { return effectsRandom; }
    SpriteStore& Sprites() { return sprites; }
    const SpriteStore& Sprites() const { return sprites; }
    SoundStore& Sounds() { return sounds; }
    AudioOut& Audio() { return *audio; }
    const std::string& SystemLanguage() const { return systemLanguage; }
    void SetScreenSize(int width, int height) { camera.SetScreen(width, height); }

    // One line of the debug log.
    void Log(std::string_view text);
    // Reports an event to the trace sink: "<seconds> <event> <details>".
    void Trace(std::string_view event, std::string_view details);
    using TraceSink = std::function<void(double time, std::string_view event, std::string_view details)>;
    void SetTraceSink(TraceSink sink) { traceSink = std::move(sink); }
    // Called at the end of every frame; the app's trace of the victory counter hangs here.
    void AddFrameObserver(std::function<void()> observer) { frameObservers.push_back(std::move(observer)); }
    // Routines that ended by an exception so far (each was logged).
    int RoutineFailures() const { return routineFailures; }

    // Back to front: world sprites by sorting order, then farther z first, then scene order; then the
    // user interface in scene order.
    void BuildDrawList(DrawList& out) const;

    // ---- engine internals used by components
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    bool RoutineRunning(uint64_t id) const;
    void StopRoutinesOf(const Component& c);
    void RegisterCollider(Collider* c);
    void RegisterDrawable(Drawable* d);
    void RegisterButton(UiButton* b);
    void ComponentRemoved(Component& c);
    uint64_t NextAudioSourceId() { return ++audioSourceIds; }
    SceneObject* ResolveId(ObjectId id) const;
    const ComponentRegistry& Registry() const { return *registry; }

private:
    friend class SceneObject;
    friend class SceneLoader;
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };

    SceneObject* NewObject(SceneObject* parent);
    // Keeps the lists of Named up to date: an object that joined the scene, a renamed one, a whole scene.
    void Joined(SceneObject& o);
    void Renamed(const std::string& before, const std::string& after);
    void FindNamedAgain();
    // Brings the active-in-scene flags of a subtree up to date and runs the steps the changes call for.
    void RefreshActive(SceneObject& root);
    void RecomputeActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& on,
                         std::vector<SceneObject*>& off);
    void RunCreation(SceneObject& o);
    void QueueStart(Component& c);
    void RunStarts();
    void HandleInput();
    void RunRoutines();
    void ResumeRoutine(size_t index);
    void CompactRoutines();
    void RemoveDestroyed();
    void ApplySceneLoad(const std::string& name);
    void DestroyScene();
    void MarkDestroyed(SceneObject& o);
    bool Qualifies(const Collider& c, uint32_t mask) const;
    static bool Above(const Collider& a, const Collider& b);
    SceneObject* CloneTree(const SceneObject& original, SceneObject* parent,
                           std::vector<std::pair<ObjectId, SceneObject*>>& map);

    const AssetSource* assets;
    const ComponentRegistry* registry;
    AudioOut* audio;
    SilentAudio silent;
    SpriteStore sprites;
    SoundStore sounds;
    Camera camera;
    InputState input;
    Random random, effectsRandom;
    std::string systemLanguage;
    std::vector<std::string> layerNames;
    SceneCatalogue catalogue;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextOrder = 1;
    std::vector<SceneObject*> templates;
    std::vector<SceneObject*> sceneObjects;  // live scene objects in scene order
    struct NameWatch {
        std::string name;
        std::vector<ObjectRef> objects;
    };
    std::vector<std::unique_ptr<NameWatch>> nameWatches;
    uint64_t sceneLoads = 0;
    std::vector<Component*> steppers;  // every live component in scene order, then clone order, but
                                       // those found to have no frame step
    std::vector<Component*> pendingStarts;
    std::vector<Collider*> colliders;
    std::vector<Drawable*> drawables;
    std::vector<UiButton*> buttons;
    std::vector<SceneObject*> destroyedThisFrame;
    bool anyComponentRemoved = false;

    std::vector<Routine::Handle> routines;  // in the order they were started
    uint64_t nextRoutineId = 1;
    int routineFailures = 0;
    int routineDepth = 0;

    ObjectRef pressed;  // the object whose collider took the current press
    bool pressClaimed = false;
    UiButton* pressedButton = nullptr;
    ObjectRef pressedButtonObject;

    std::string sceneName;
    std::string requestedScene;
    double time = 0;
    double deltaTime = 0;
    bool frameBegun = false;  // BeginFrame ran for the frame the next Step finishes
    uint64_t frameNumber = 0;
    uint64_t audioSourceIds = 0;
    TraceSink traceSink;
    std::vector<std::function<void()>> frameObservers;
    // Every drawable in draw order as the last drawing sorted them (active or not), made again from
    // `drawables` when one joins or leaves.
    mutable std::vector<const Drawable*> drawOrder;
    mutable bool drawOrderStale = true;
    // Draw order: screen-space pictures last; in the world sorting order, then farther first, then scene
    // order. The component's own order makes it total, so any sort of any list gives the same order.
    static bool DrawnBefore(const Drawable* a, const Drawable* b);
    // The scene and include files as read and checked once, kept until the content is read again: a
    // scene load builds from what was checked, without reading or parsing the file again.
    std::unique_ptr<struct ParsedFiles> parsedFiles;
};

}  // namespace lh
