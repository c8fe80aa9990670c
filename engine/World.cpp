/*
 * Runs a game world frame by frame, with objects held in generation-checked slots and the frame
 * loop working through lists of plain pointers. Step drives it: BeginFrame advances time and runs
 * due starts, then come input, frame steps, routines, removal and a requested scene load.
 * RefreshActive brings objects to life after creation, cloning or loading; it runs creation and
 * activation steps and queues starts for RunStarts. Destroying only marks objects and kills their
 * routines; RemoveDestroyed later purges the pointer lists and then frees the memory, so a pointer
 * stays usable until that point.
 */
#include "World.h"

#include <algorithm>
#include <cstdio>

#include "Collider.h"
#include "Drawable.h"
#include "Registry.h"
#include "SceneLoader.h"
#include "SpriteRenderer.h"
#include "UiButton.h"

namespace lh {

namespace {
// Game time accumulates in steps of a frame; this absorbs the rounding of that sum, so a wait of exactly
// one second ends after exactly sixty frames of 1/60 s.
constexpr double TimeTolerance = 1e-7;
}  // namespace

// The world keeps pointers to the assets and the registry and owns neither, so both must outlive
// it; assets must not be null, since the two stores are built from a reference to it. The effects
// generator gets a seed that always differs from the game's, because the XOR constant is not zero.
World::World(const WorldConfig& config)
    : assets(config.assets),
      registry(config.registry),
      audio(config.audio ? config.audio : &silent),
      sprites(*config.assets),
      sounds(*config.assets),
      random(config.seed),
      effectsRandom(config.seed ^ 0x5eedf00dull),
      systemLanguage(config.systemLanguage) {
    camera.SetScreen(config.screenWidth, config.screenHeight);
    steppers.reserve(1024);
    routines.reserve(256);
}

World::~World() {
    // Routine frames go first: destroying one runs the destructors of its locals, and the scene
    // objects they may refer to still exist at this point.
    for (auto h : routines) h.destroy();
    routines.clear();
    for (auto& s : slots) s.object.reset();
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(SceneObject* parent) {
    // The slot freed last is reused first. The object's order number comes from a counter that
    // only grows, so an object in a reused slot still sorts after the older ones.
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = std::make_unique<SceneObject>(*this, ObjectId{index, slot.generation}, nextOrder++);
    SceneObject* o = slot.object.get();
    if (parent) {
        // Parent and child links are plain pointers; the slot alone owns the object.
        o->parent = parent;
        parent->children.push_back(o);
    }
    return o;
}

// A destroyed object resolves to null at once, though its memory stays until RemoveDestroyed. An
// id from an earlier tenant of the slot fails on the generation: after {5, 1} is removed the next
// object there is {5, 2}, and {5, 1} no longer matches.
SceneObject* World::ResolveId(ObjectId id) const {
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    if (s.generation != id.generation || !s.object || s.object->destroyed) return nullptr;
    return s.object.get();
}

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
    SceneObject* o = NewObject(parent);
    // The name must be set before Joined, which compares it with the watched names.
    o->name = name;
    sceneObjects.push_back(o);
    Joined(*o);
    RefreshActive(*o);
    return o;
}

// Copies depth first, parent before children, and records each original's id with its copy for the
// remapping in Clone. The template flag is not carried over, which is what lets a copy become
// active where its template cannot.
SceneObject* World::CloneTree(const SceneObject& original, SceneObject* parent,
                              std::vector<std::pair<ObjectId, SceneObject*>>& map) {
    SceneObject* o = NewObject(parent);
    o->name = original.name;
    o->tag = original.tag;
    o->layer = original.layer;
    o->activeSelf = original.activeSelf;
    o->localPosition = original.localPosition;
    o->localRotation = original.localRotation;
    o->localScale = original.localScale;
    o->staged = true;  // stays out of the scene until the whole tree is copied
    sceneObjects.push_back(o);
    map.emplace_back(original.id, o);
    for (auto& c : original.components) {
        // Removed components wait as marked entries, or leave empty ones behind; neither is
        // copied.
        if (!c || c->removed) continue;
        const ComponentType* type = registry->TypeOf(*c);
        assert(type && "a component type that was never registered cannot be cloned");
        std::unique_ptr<Component> copy = type->Copy(*c);
        // The copy's steps are its own: whatever the original has been through, the copy has not.
        copy->created = copy->started = copy->startQueued = false;
        o->Attach(std::move(copy));
    }
    for (SceneObject* child : original.children)
        if (!child->destroyed) CloneTree(*child, o, map);
    return o;
}

SceneObject* World::Clone(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    std::vector<std::pair<ObjectId, SceneObject*>> map;
    SceneObject* root = CloneTree(original, parent, map);
    CloneMap remap{&map, this};
    // This second pass runs only when the map is complete, so a component's reference can be
    // remapped even to an object copied after its own.
    for (auto& [oldId, copy] : map) {
        copy->staged = false;
        for (auto& c : copy->components)
            if (c && !c->removed) registry->TypeOf(*c)->AfterClone(*c, remap);
        Joined(*copy);
    }
    root->SetPosition(position);
    root->SetRotation(rotation);
    // Activation comes last, so creation steps already see the final placement and the remapped
    // references.
    RefreshActive(*root);
    return root;
}

void World::Destroy(SceneObject& o) {
    // A second call changes nothing. Templates are refused here; ReloadContent drops them by
    // calling MarkDestroyed directly.
    if (o.destroyed || o.isTemplate) return;
    MarkDestroyed(o);
}

void World::MarkDestroyed(SceneObject& o) {
    // The old state is read before the flags change, since only an object that was active gets
    // OnDeactivate. The flags are set before those calls, so the object no longer resolves by id
    // while they run.
    bool wasActive = o.activeInScene;
    o.destroyed = true;
    o.activeInScene = false;
    destroyedThisFrame.push_back(&o);
    for (auto& c : o.components) {
        if (!c) continue;
        StopRoutinesOf(*c);
        if (wasActive && !c->removed) c->OnDeactivate();
    }
    // Skipping children already marked keeps each object in the list once; a second entry would
    // free its slot twice.
    for (SceneObject* child : o.children)
        if (!child->destroyed) MarkDestroyed(*child);
}

SceneObject* World::FindActive(std::string_view name) const {
    for (SceneObject* o : sceneObjects)
        if (o->activeInScene && o->name == name) return o;
    return nullptr;
}

// The mark goes on the root because DestroyScene looks only at roots, so the whole tree around the
// object survives.
void World::MarkSurvivesLoads(SceneObject& o) {
    SceneObject* root = &o;
    while (root->parent) root = root->parent;
    root->survivesLoads = true;
}

const std::vector<ObjectRef>& World::Named(const std::string& name) {
    for (auto& w : nameWatches)
        if (w->name == name) return w->objects;
    // Each watch is allocated on its own, so the list returned here keeps its address when later
    // watches make the outer vector grow.
    auto& w = *nameWatches.emplace_back(std::make_unique<NameWatch>(NameWatch{name, {}}));
    for (SceneObject* o : Objects())
        if (o->name == name) w.objects.emplace_back(o);
    return w.objects;
}

// Appending keeps scene order, because the newcomer is also the last entry of sceneObjects.
void World::Joined(SceneObject& o) {
    for (auto& w : nameWatches)
        if (w->name == o.name) w->objects.emplace_back(&o);
}

void World::Renamed(const std::string& before, const std::string& after) {
    // Renames are rare: the lists they touch are found again, in scene order.
    for (auto& w : nameWatches) {
        // Both names matter: renaming "a" to "b" takes the object out of one list and puts it into
        // the other at its scene position. The object must already carry its new name when this
        // runs.
        if (w->name != before && w->name != after) continue;
        w->objects.clear();
        for (SceneObject* o : Objects())
            if (o->name == w->name) w->objects.emplace_back(o);
    }
}

// Needed after a scene load, because staged objects are left out of Objects and appear there only
// once unstaged.
void World::FindNamedAgain() {
    for (auto& w : nameWatches) {
        w->objects.clear();
        for (SceneObject* o : Objects())
            if (o->name == w->name) w->objects.emplace_back(o);
    }
}

// Returns a fresh vector, so the caller can create or destroy objects while walking it.
std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : sceneObjects)
        if (!o->destroyed && !o->staged) out.push_back(o);
    return out;
}

SceneObject* World::Template(const std::string& name) const {
    for (SceneObject* t : templates)
        if (t->name == name) return t;
    return nullptr;
}

int World::LayerByName(std::string_view name) const {
    for (size_t i = 0; i < layerNames.size(); ++i)
        if (layerNames[i] == name) return static_cast<int>(i);
    // As an object's layer, -1 matches no mask, because Qualifies rejects negative layers.
    return -1;
}

// ---------------------------------------------------------------- activity and steps

void World::RecomputeActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& on,
                            std::vector<SceneObject*>& off) {
    // This pass only updates flags and collects changes, parents before children. No component
    // code runs until the whole subtree is consistent.
    bool now = parentActive && o.activeSelf && !o.destroyed && !o.isTemplate && !o.staged;
    if (now != o.activeInScene) {
        o.activeInScene = now;
        (now ? on : off).push_back(&o);
    }
    for (SceneObject* child : o.children) RecomputeActive(*child, now, on, off);
}

void World::RefreshActive(SceneObject& root) {
    std::vector<SceneObject*> on, off;
    // A root counts as having an active parent, so its own flags decide.
    bool parentActive = root.parent ? root.parent->activeInScene : true;
    RecomputeActive(root, parentActive, on, off);
    for (SceneObject* o : off) {
        for (auto& c : o->components) {
            if (!c || c->removed) continue;
            StopRoutinesOf(*c);
            c->OnDeactivate();
        }
    }
    // Parent before children; each object's creation steps, then its activation steps.
    for (SceneObject* o : on) {
        // A step run for an earlier object may have switched this one off or destroyed it, so the
        // flag is read again here and before each call below.
        if (!o->activeInScene) continue;
        // The walk goes by index and reads the size each time, because a creation step may add
        // components and move the vector's storage.
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c && !c->removed && !c->created && o->activeInScene) {
                // Set before the call, so a nested refresh triggered by OnCreate cannot run it
                // twice. On a later reactivation only OnActivate runs again.
                c->created = true;
                c->OnCreate();
            }
        }
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c && !c->removed && o->activeInScene) c->OnActivate();
        }
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c && !c->removed && o->activeInScene) QueueStart(*c);
        }
    }
}

void World::QueueStart(Component& c) {
    // The queued flag keeps a component in the list once, even if it is switched off and on
    // several times before the starts run.
    if (c.started || c.startQueued) return;
    c.startQueued = true;
    pendingStarts.push_back(&c);
}

void World::RunStarts() {
    // Starts may clone objects whose own starts then run in this same pass, before any frame step.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i];
        // Cleared before the checks: a component skipped here because its object is inactive can
        // then be queued again at its next activation.
        c->startQueued = false;
        if (c->started || c->removed || !c->owner->activeInScene) continue;
        c->started = true;
        c->OnStart();
    }
    pendingStarts.clear();
}

void World::BeginFrame(double seconds) {
    // When a front end has already begun the frame, the call from Step returns here and its
    // seconds are ignored. BeginFrame(1/60) followed by Step(1/60) thus advances time by 1/60
    // once.
    if (frameBegun) return;
    frameBegun = true;
    ++frameNumber;
    deltaTime = seconds;
    time += seconds;
    RunStarts();
}

void World::Step(double seconds, const InputFrame& frame) {
    BeginFrame(seconds);
    // The flag drops before the rest of the frame, so the next BeginFrame opens a new one.
    frameBegun = false;
    input.frame = frame;
    // A drag slop of zero or less means the input gave none, so one is worked out from the screen
    // size.
    if (input.frame.dragSlop <= 0)
        input.frame.dragSlop = DragSlopPixels(0, camera.ScreenWidth(), camera.ScreenHeight());
    HandleInput();
    // The count is fixed before the walk, so components added by a frame step wait until the next
    // frame.
    size_t n = steppers.size();
    bool anyWithout = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = steppers[i];
        if (c->started && !c->removed && c->owner->activeInScene) {
            c->OnFrame();
            anyWithout |= c->noFrameStep;
        }
    }
    // Most components have no frame step: once found out, they are left out of the walk.
    if (anyWithout) std::erase_if(steppers, [](const Component* c) { return c->noFrameStep; });
    RunRoutines();
    // Removal follows input, frame steps and routines, so pointers those phases hold to objects
    // destroyed in this frame stay valid until here.
    RemoveDestroyed();
    if (!requestedScene.empty()) {
        // The request is cleared before the load. A request made by the new scene's creation steps
        // is therefore kept for the next frame, and a load that throws is not tried again by
        // itself.
        std::string name = std::exchange(requestedScene, {});
        LoadSceneNow(name);
    }
    for (auto& observer : frameObservers) observer();
}

void World::HandleInput() {
    const InputFrame& f = input.frame;
    Vec2 canvas = camera.ScreenToCanvas(f.mouse);
    if (f.buttonDown) {
        pressedButton = nullptr;
        pressed = nullptr;
        pressClaimed = false;
        // Walked backwards, so where buttons overlap the one registered last takes the press.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            UiButton* b = *it;
            if (!b->removed && b->owner->activeInScene && b->interactable && b->Contains(canvas)) {
                pressedButton = b;
                pressedButtonObject = &b->Object();
                pressClaimed = true;
                break;
            }
        }
        // A press taken by a button never reaches the colliders beneath it. A collider's press
        // counts as claimed only if some code calls ClaimPress.
        if (!pressedButton) {
            Vec3 w = camera.ScreenToWorld(f.mouse);
            if (Collider* hit = RayQuery({w.x, w.y}, 0xFFFFFFFFu)) {
                SceneObject& o = hit->Object();
                pressed = &o;
                for (size_t i = 0; i < o.components.size(); ++i) {
                    Component* c = o.components[i].get();
                    // Tested anew for each component, since one press handler may destroy the
                    // object or remove a sibling component.
                    if (c && !c->removed && c->started && o.activeInScene) c->OnPress();
                }
            }
        }
    }
    if (f.buttonUp) {
        // A click needs the release on the same button; sliding off it first cancels the click.
        // The object reference is tested before the plain button pointer is followed, as it reads
        // empty once the object is destroyed.
        if (pressedButton && pressedButtonObject && pressedButton->owner->activeInScene &&
            pressedButton->Contains(canvas)) {
            pressedButton->Click();
        }
        pressedButton = nullptr;
        pressedButtonObject = nullptr;
        // The release goes to the object that took the press, wherever the pointer is now, unless
        // that object was destroyed or switched off meanwhile.
        if (SceneObject* o = pressed.Get(); o && o->activeInScene) {
            for (size_t i = 0; i < o->components.size(); ++i) {
                Component* c = o->components[i].get();
                if (c && !c->removed && c->started && o->activeInScene) c->OnRelease();
            }
        }
        pressed = nullptr;
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Release hands the coroutine over to the world, which from here on must destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.owner = &owner;
    p.world = this;
    p.id = nextRoutineId++;
    uint64_t id = p.id;
    if (owner.removed || !owner.owner->activeInScene || (p.self && p.self->removed)) {
        // A routine started on something that is gone never runs, like one started and stopped at once.
        h.destroy();
        return {};
    }
    // Listed before its first run, so code in that run can already stop it by id or through its
    // owner. It runs at once up to its first wait, and may have finished by the time the handle is
    // returned.
    routines.push_back(h);
    ResumeRoutine(routines.size() - 1);
    return {this, id};
}

void World::ResumeRoutine(size_t index) {
    // The handle is copied because the resumed code may start further routines and move the
    // vector's storage.
    Routine::Handle h = routines[index];
    // While the depth is above zero CompactRoutines does nothing; otherwise it could destroy a
    // coroutine that is still on the call stack.
    ++routineDepth;
    Routine::Innermost(h).resume();
    --routineDepth;
    auto& p = h.promise();
    // Rethrowing is how the message is got out of the stored exception. The failure ends this
    // routine alone; the others go on.
    if (p.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        p.error = nullptr;
        ++routineFailures;
        Log(std::string("routine ") + p.name + " ended by an exception: " + what);
        p.killed = true;
    }
}

void World::RunRoutines() {
    // The size is read each time, so routines started during the pass are looked at too, and
    // resumed only if their wait is already over.
    for (size_t i = 0; i < routines.size(); ++i) {
        Routine::Handle h = routines[i];
        auto& p = h.promise();
        if (p.killed || h.done()) continue;
        // Both waits must be over. With a wake time of 1.0 and a summed time of 0.99999999, adding
        // the tolerance gives 1.00000009, so the routine resumes in this frame and not one later.
        if (frameNumber < p.wakeFrame || time + TimeTolerance < p.wakeTime) continue;
        ResumeRoutine(i);
    }
    CompactRoutines();
}

void World::CompactRoutines() {
    if (routineDepth > 0) return;
    // Filters in place and keeps the start order: with A, B, C and B killed, B is destroyed, C
    // moves to its place and the leftover tail is cut off.
    auto keep = routines.begin();
    for (auto it = routines.begin(); it != routines.end(); ++it) {
        if (it->promise().killed || it->done())
            it->destroy();
        else
            *keep++ = *it;
    }
    routines.erase(keep, routines.end());
}

void World::StopRoutine(uint64_t id) {
    // Only marked here and destroyed by a later CompactRoutines, so a routine may stop itself
    // while it runs.
    for (auto h : routines)
        if (h.promise().id == id) h.promise().killed = true;
}

bool World::RoutineRunning(uint64_t id) const {
    for (auto h : routines)
        if (h.promise().id == id) return !h.promise().killed && !h.done();
    // An id no longer in the list belongs to a routine that has ended and been cleared away.
    return false;
}

void World::StopRoutinesOf(const Component& c) {
    for (auto h : routines)
        if (Routine::Involves(h, &c)) h.promise().killed = true;
}

// ---------------------------------------------------------------- removal

void World::RegisterCollider(Collider* c) { colliders.push_back(c); }
void World::RegisterDrawable(Drawable* d) {
    drawables.push_back(d);
    // The cached draw order is rebuilt at the next drawing, which is when the newcomer enters it.
    drawOrderStale = true;
}
void World::RegisterButton(UiButton* b) { buttons.push_back(b); }

void World::ComponentRemoved(Component& c) {
    StopRoutinesOf(c);
    // The component's memory is kept until RemoveDestroyed, so this can be called from within its
    // own methods.
    anyComponentRemoved = true;
}

void World::RemoveDestroyed() {
    if (destroyedThisFrame.empty() && !anyComponentRemoved) return;
    // Dead routines go while the objects their locals may refer to still exist.
    CompactRoutines();
    // This test reads the component and its owner, so each list must be purged before anything
    // below is freed.
    auto gone = [](const Component* c) { return c->removed || c->owner->destroyed; };
    std::erase_if(steppers, gone);
    std::erase_if(pendingStarts, gone);
    std::erase_if(colliders, [&](const Collider* c) { return gone(c); });
    // The cached draw order holds the same plain pointers, so losing a drawable must force a
    // rebuild before the next sort reads them.
    if (std::erase_if(drawables, [&](const Drawable* d) { return gone(&d->AsComponent()); }) > 0) drawOrderStale = true;
    std::erase_if(buttons, [&](const UiButton* b) { return gone(b); });
    if (pressedButton && gone(pressedButton)) pressedButton = nullptr;
    if (anyComponentRemoved) {
        for (SceneObject* o : sceneObjects)
            for (auto& c : o->components)
                if (c && c->removed) c.reset();
        anyComponentRemoved = false;
    }
    if (destroyedThisFrame.empty()) return;
    std::erase_if(sceneObjects, [](const SceneObject* o) { return o->destroyed; });
    for (SceneObject* o : destroyedThisFrame)
        if (o->parent && !o->parent->destroyed) std::erase(o->parent->children, o);
    for (SceneObject* o : destroyedThisFrame) {
        uint32_t index = o->id.index;
        Slot& s = slots[index];
        // Raising the generation makes every id handed out for the old object fail in ResolveId,
        // even after the slot is filled again.
        ++s.generation;
        s.object.reset();
        freeSlots.push_back(index);
    }
    destroyedThisFrame.clear();
    for (auto& w : nameWatches) std::erase_if(w->objects, [](const ObjectRef& r) { return !r.Get(); });
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(const std::string& name) { requestedScene = name; }

void World::DestroyScene() {
    // Marking a root takes its children along. Staged objects are spared because LoadSceneNow has
    // already built the new scene beside the old one.
    for (SceneObject* o : sceneObjects)
        if (!o->parent && !o->survivesLoads && !o->destroyed && !o->staged) MarkDestroyed(*o);
    RemoveDestroyed();
}

void World::LoadSceneNow(const std::string& name) {
    SceneLoader loader(*this);
    std::vector<SceneObject*> roots = loader.StageScene(name);  // throws before anything changes
    DestroyScene();
    pressed = nullptr;
    pressedButton = nullptr;
    sceneName = name;
    // All roots are unstaged and the name lists rebuilt before any root is activated, so a
    // creation step in the first tree can already find objects of the last. Their start steps wait
    // for the next RunStarts.
    for (SceneObject* root : roots) loader.Unstage(*root);
    ++sceneLoads;
    FindNamedAgain();
    for (SceneObject* root : roots) RefreshActive(*root);
    Trace("scene", name);
}

void World::ReloadContent() {
    for (SceneObject* t : templates) MarkDestroyed(*t);
    // The list is emptied before RemoveDestroyed frees the objects it points to.
    templates.clear();
    RemoveDestroyed();
    sprites.Refresh();
    LoadContent();
}

std::set<std::string> World::ValidateScene(const std::string& name) {
    SceneLoader loader(*this);
    std::vector<SceneObject*> roots = loader.StageScene(name);
    std::set<std::string> types;
    // An explicit stack walks the staged trees. They are discarded without ever passing through
    // RefreshActive, so none of their creation, activation or start steps run.
    std::vector<SceneObject*> open = roots;
    while (!open.empty()) {
        SceneObject* o = open.back();
        open.pop_back();
        for (auto& c : o->Components())
            if (const ComponentType* type = c ? registry->TypeOf(*c) : nullptr) types.insert(type->Name());
        for (SceneObject* child : o->Children()) open.push_back(child);
    }
    loader.Discard(roots);
    return types;
}

bool World::SceneExists(const std::string& name) const { return assets->Exists("scenes/" + name + ".json"); }

std::vector<std::string> World::SceneNames() const { return assets->List("scenes", ".json"); }

void World::LoadContent() {
    parsedFiles.reset();  // what is read now replaces what was read before
    SceneLoader loader(*this);
    layerNames = loader.ReadProject();
    catalogue = loader.ReadCatalogue();
    templates = loader.LoadTemplates();
    // Templates never take a step, so their components stay out of the list every frame walks: with
    // the stored templates of twelve levels that walk had grown several times longer than the scene's.
    std::erase_if(steppers, [](const Component* c) { return c->owner->isTemplate; });
}

// ---------------------------------------------------------------- queries

bool World::Qualifies(const Collider& c, uint32_t mask) const {
    const SceneObject& o = *c.owner;
    // The range test comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. Layer 3 passes only if the mask holds the bit of value 8.
    return !c.removed && c.enabled && o.activeInScene && o.layer >= 0 && o.layer < 32 && ((mask >> o.layer) & 1u);
}

bool World::Above(const Collider& a, const Collider& b) {
    const SceneObject &oa = *a.owner, &ob = *b.owner;
    // The topmost rule mirrors DrawnBefore, so the sprite seen in front is the one hit. An object
    // without a renderer counts as order 0. Order 2 beats order 1 at any depth; at equal order z
    // -1 beats z 0, and at equal z the younger object wins.
    int sa = oa.renderer ? oa.renderer->sortingOrder : 0, sb = ob.renderer ? ob.renderer->sortingOrder : 0;
    if (sa != sb) return sa > sb;
    float za = oa.Position().z, zb = ob.Position().z;
    if (za != zb) return za < zb;
    return oa.order > ob.order;
}

Collider* World::RayQuery(Vec2 point, uint32_t mask) const {
    Collider* best = nullptr;
    for (Collider* c : colliders)
        if (Qualifies(*c, mask) && c->ContainsPoint(point) && (!best || Above(*c, *best))) best = c;
    return best;
}

Collider* World::OverlapCircle(Vec2 center, float radius, uint32_t mask) const {
    Collider* best = nullptr;
    for (Collider* c : colliders)
        if (Qualifies(*c, mask) && c->OverlapsCircle(center, radius) && (!best || Above(*c, *best))) best = c;
    return best;
}

std::vector<Collider*> World::OverlapCircleAll(Vec2 center, float radius, uint32_t mask) const {
    std::vector<Collider*> found;
    for (Collider* c : colliders)
        if (Qualifies(*c, mask) && c->OverlapsCircle(center, radius)) found.push_back(c);
    // Two colliders of one object tie in Above; the stable sort leaves them in the order they were
    // registered.
    std::stable_sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return Above(*a, *b); });
    return found;
}

// ---------------------------------------------------------------- drawing

bool World::DrawnBefore(const Drawable* a, const Drawable* b) {
    // When just one of the two is on the canvas, the first goes earlier exactly if the second is
    // the canvas one.
    if (a->ScreenSpace() != b->ScreenSpace()) return b->ScreenSpace();
    const SceneObject &oa = a->AsComponent().Object(), &ob = b->AsComponent().Object();
    // Canvas pictures skip sorting order and depth and fall through to scene order.
    if (!a->ScreenSpace()) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        float za = oa.Position().z, zb = ob.Position().z;
        if (za != zb) return za > zb;
    }
    if (oa.Order() != ob.Order()) return oa.Order() < ob.Order();
    return a->AsComponent().order < b->AsComponent().order;
}

void World::BuildDrawList(DrawList& out) const {
    out.items.clear();
    out.cameraCenter = {camera.Position().x, camera.Position().y};
    out.cameraHalfHeight = Camera::HalfHeight;
    // The copy must be renewed before the sort check, which follows every pointer in it, including
    // any to drawables freed since the last drawing.
    if (drawOrderStale) {
        drawOrder.assign(drawables.begin(), drawables.end());
        drawOrderStale = false;
    }
    // A sorting order, a depth or a scene order seldom changes between two drawings: the last drawing's
    // order is checked, and sorted again only when something moved past another.
    if (!std::is_sorted(drawOrder.begin(), drawOrder.end(), DrawnBefore))
        std::sort(drawOrder.begin(), drawOrder.end(), DrawnBefore);
    for (const Drawable* d : drawOrder) {
        const Component& c = d->AsComponent();
        // Inactive drawables keep their place in the order and are skipped only here, so switching
        // one on or off needs no rebuild.
        if (!c.removed && c.owner->activeInScene) d->AppendDrawItems(*this, out.items);
    }
}

// ---------------------------------------------------------------- log and trace

void World::Log(std::string_view text) { Trace("log", text); }

void World::Trace(std::string_view event, std::string_view details) {
    // Log lines come through here too, so without a sink they are dropped.
    if (traceSink) traceSink(time, event, details);
}

}  // namespace lh
