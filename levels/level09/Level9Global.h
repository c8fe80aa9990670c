#pragma once
// Level 9, items onto the places of their kind: the controller shuffles the pool of items, sets the
// victory counter and runs the idle hint.

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level9Global : public HintController {
public:
    // Items on "Items" match the places on "Targets" by tag; a pressed item stops and goes home.
    static constexpr LevelDefinition Definition{.match = LevelDefinition::MatchBy::Tag};

    Level9Global();

    List<ObjectRef> AllItem;  // the item templates, shuffled in place at creation; one correct drop each
    // The pool not yet spawned: the very same list as AllItem, so spawning shortens both.
    static List<ObjectRef> AllItemStatic;
    List<ObjectRef> AllEmpty;             // the places, tagged with their kind, in the order the hint searches them
    static List<ObjectRef> AllCollected;  // emptied at creation; this level keeps nothing in it
    static int touch;
    static int WaitHint;
    Vec3 Center;
    Vec3 EndTarget;
    int Stop = 0;                   // 1 from the first frame that finds the level solved
    Vec3 StartPosition;             // where the last hint's finger started: the first waiting item
    Vec3 EndPosition;               // where it went: the place of that item's kind
    static ObjectRef _level9Spawn;  // the object that carries the spawner

    void OnCreate() override;
    void OnStart() override { StartIdleTimer(); }
    void OnFrame() override;

protected:
    Routine Hint() override;
};

}  // namespace lh
