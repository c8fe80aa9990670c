#pragma once
// A drag level made of data only: its facts (item and target layers, match key, park position, where a
// failed drop sends the item, whether a press stops it) are authored in the scene beside its lists, with
// the template level's rules as the defaults. Items from a shuffled queue wait in the slots of the
// DragLevelSpawn on the same object; the DragLevelMouse there puts an item dropped on its place away with
// a click and refills its slot; after four quiet seconds the finger leads the first waiting item to its
// place. A level with rules of its own is written in C++ on the same kit instead.

#include <string>

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class DragLevel : public HintController {
public:
    DragLevel();

    List<ObjectRef> AllItem;   // the item templates, one correct drop each; shuffled in place at creation
    List<ObjectRef> AllEmpty;  // the places the items are dropped on
    // The level's facts as authored; Facts() gives them as the kit reads them.
    LevelDefinition::MatchBy match = LevelDefinition::MatchBy::Tag;
    std::string itemLayer = "Items";
    std::string targetLayer = "Targets";
    Vec3 park{0, 10, 0};
    LevelDefinition::Home home = LevelDefinition::Home::StartPosition;
    bool pressStopsItem = true;
    // The idle flag of every data-only level: 1 after a press that picked an item. Static, as each
    // level's own is, so the pointer controller can share it from its construction on.
    static int WaitHint;

    // The authored facts as a definition; its layer names refer to this component's strings.
    LevelDefinition Facts() const;
    // The queue not yet spawned: the very same list as AllItem, from the creation step on.
    List<ObjectRef>& Queue() { return queue; }

    // Sets the victory counter to the number of items and shuffles them (every index but the last drawn).
    void OnCreate() override;
    void OnStart() override { StartIdleTimer(); }

protected:
    Routine Hint() override;

private:
    LevelDefinition definition;  // what the idle hint reads; Facts() from the creation step on
    List<ObjectRef> queue;
};

}  // namespace lh
