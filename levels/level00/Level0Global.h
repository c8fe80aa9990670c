#pragma once
// The template level, the recipe a new drag level copies: items from a shuffled queue wait in slots and
// are dragged onto the place of their kind (their tag); after four quiet seconds the finger leads the
// first waiting item to its place. The controller sets the victory counter, shuffles the queue and runs
// the idle hint.

#include "List.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level0Global : public HintController {
public:
    // The level's facts, read by its pointer controller, its hint, its content checks and its tests:
    // items on "Items" go onto places on "Targets" of the same tag; a pressed item stops and goes home.
    static constexpr LevelDefinition Definition{.match = LevelDefinition::MatchBy::Tag};

    Level0Global();

    List<ObjectRef> AllItem;  // the item templates, one correct drop each; shuffled in place at creation
    // The queue not yet spawned: the very same list as AllItem.
    static List<ObjectRef> AllItemStatic;
    List<ObjectRef> AllEmpty;  // the places, each tagged with the kind it takes
    static int WaitHint;       // the idle flag: 1 after a press that picked an item

    void OnCreate() override;
    void OnStart() override { StartIdleTimer(); }

protected:
    Routine Hint() override;
};

}  // namespace lh
