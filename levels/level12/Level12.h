#pragma once
// Level 12, tap the figure that matches the called target: after an opening the targets are called in
// shuffled order, and the figure of the called target's name flies to it when tapped.

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level12 : public HintController {
public:
    // A tap level: the finger rests below the screen.
    static constexpr LevelDefinition Definition{.park = {0, -6, 0}};

    Level12();

    List<ObjectRef> AllTarget;  // the targets, in calling order once the start step has shuffled them
    // The same list as AllTarget once the opening is over; a new empty list until then, on every visit.
    static List<ObjectRef> AllTargetStatic;
    List<ObjectRef> AllItem;               // the figures; each has the name of one target
    static List<ObjectRef> AllItemStatic;  // the same list as AllItem
    static int count;                      // index of the called target; the target count once every figure has landed
    ObjectRef Target;                      // plays the opening; its animator is switched off when the opening ends
    static int WaitHint;
    Vec3 EndPosition;  // where the last hint's finger went: the figure to tap

    // The level calls this many targets, one landing each.
    static constexpr int Targets = 8;

    void OnStart() override;
    // The end of the opening: the first target is called.
    void StartGame();
    // After a landing: the filled target goes quiet and the next one is called.
    static void nextFigure();
    // The called target while there is one; null before the opening ends and after the last landing.
    static SceneObject* CalledTarget();

protected:
    Routine Hint() override;
};

}  // namespace lh
