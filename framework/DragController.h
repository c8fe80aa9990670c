#pragma once
// The pointer-drag pattern that the levels' pointer controllers share: pick an item with a press, let it
// follow the finger, and drop it on a target. The level's definition gives the layers, the match key,
// where a failed drop sends the item and whether a press stops it; the level adds its success effects.
//
// Tap-to-move comes with it, for hands that cannot drag yet: a tap on an item (press and release without
// travelling the input's drag slop) lifts it where it lay, and it rocks gently; the next tap on empty
// space or a target drops it there, exactly as a drag released at that point would; a tap on another
// item lifts that one and sends the first home. A drag works as before at any time. A level opts in by
// deriving its pointer controller from LevelDragController; there is nothing else to call.

#include "Camera.h"
#include "Component.h"
#include "Math.h"
#include "Ref.h"
#include "framework/LevelDefinition.h"

namespace lh {

// The idle flag that a press which picks an item raises: the level's one flag, or, in a level with one
// hint controller per group of items, the flag of the picked item's own controller.
class IdleFlag {
public:
    // The level's one flag; it must outlive the controller (a static, as a rule).
    IdleFlag(int& flag) : flag(&flag) {}  // NOLINT: a plain int converts, `.waitHint = WaitHint`
    // The flag of each picked item, looked up at the press; a null result raises nothing.
    static IdleFlag OfItem(int* (*flagOf)(SceneObject& item)) { return IdleFlag(flagOf); }
    // The flag to raise for `item`; null when there is none.
    int* For(SceneObject& item) const { return flagOf ? flagOf(item) : flag; }

private:
    explicit IdleFlag(int* (*of)(SceneObject&)) : flagOf(of) {}
    int* flag = nullptr;
    int* (*flagOf)(SceneObject&) = nullptr;
};

class DragController : public Component {
public:
    struct Rules {
        const LevelDefinition& level;  // a constant of the level; it outlives every scene
        IdleFlag waitHint;             // raised by every press that picks something
    };

    Camera* _camera = nullptr;  // the main camera, taken at the start step
    ObjectRef _gameObject;      // the held item; empty when nothing is held
    int layerMask = 0;          // pick mask, from the definition's item layer at the start step
    int layerMask2 = 0;         // target mask, from the definition's target layer at the start step
    float _z = 0;               // the held item's depth at the press, kept while it is dragged
    Vec3 Position;              // where the held item goes back to when the drop fails

    // Takes the camera and the masks; a level that adds a start step calls this one first.
    void OnStart() override;
    // Press, then release, then drag, every frame; a press and a release in one frame on an item lift it.
    void OnFrame() override;
    // The item lifted by a tap and waiting for the tap on its place; null when none is.
    SceneObject* Lifted() const { return lifted ? _gameObject.Get() : nullptr; }

protected:
    explicit DragController(Rules rules);
    // The level's definition, a constant that outlives the controller.
    const LevelDefinition& Level() const { return *level; }

    // Called after the item is picked and before its home is read (a level may resize it here).
    virtual void Picked(SceneObject&) {}
    // Whether a target that matches the item takes it now; false fails the drop (a full chest).
    virtual bool Accepts(SceneObject& /*item*/, SceneObject& /*target*/) { return true; }
    // The success effects of a drop on a matching target that accepts the item.
    virtual void Dropped(SceneObject& item, SceneObject& target) = 0;
    // After a failed drop has put the item back.
    virtual void Missed(SceneObject&) {}

private:
    // What the press that is down does: drags the item it picked, or may put the lifted item down.
    enum class Gesture { None, Drag, Put };

    void Press();
    void Up();
    // Tests the drop where the held item lies: the target its rules accept, or back home.
    void Release();
    void Drag();
    void Lift(SceneObject& item);
    // Ends the lift's rocking and gives the item back its rotation.
    void Settle(SceneObject& item);
    void GoHome(SceneObject& item);
    void RaiseFlag(SceneObject& item);
    Routine Wiggle(ObjectRef item);
    const LevelDefinition* level;
    IdleFlag waitHint;
    Gesture gesture = Gesture::None;
    bool lifted = false;
    Vec2 pressPoint;   // screen pixels
    float travel = 0;  // the farthest the pointer went from pressPoint, screen pixels
    Vec3 pickedAt;     // where the held item lay at its press
    Quat liftRotation;
    RoutineHandle wiggle;
};

// The pointer controller of a level whose controller G holds the level's `Definition` and its one idle
// flag `WaitHint`: `class Level1Mouse : public LevelDragController<Level1Global>`.
template <class G>
class LevelDragController : public DragController {
protected:
    LevelDragController() : DragController({.level = G::Definition, .waitHint = G::WaitHint}) {}
};

}  // namespace lh
