#pragma once
// Level 5, the chest of figures from the oysters: the controller lays the blank figures out on the
// chest, shuffles the coloured figures the oysters offer, counts the moves, closes the chest at the
// end and runs the idle hint.

#include <vector>

#include "Assets.h"
#include "List.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level5Global : public HintController {
public:
    // Coloured figures on "Items" match the blanks on "Targets" by tag; they have no slide-in, so a
    // failed drop sends a figure back to where it was picked up.
    static constexpr LevelDefinition Definition{.match = LevelDefinition::MatchBy::Tag,
                                                .home = LevelDefinition::Home::CurrentPosition,
                                                .pressStopsItem = false};

    Level5Global();

    List<ObjectRef> EmptyFigures;  // the blank templates, shuffled at the start; entry i goes to place i
    List<ObjectRef> ColarFigures;  // the coloured templates, shuffled at the start; one move each
    // The coloured figures not yet offered, next first: the very same list as ColarFigures.
    static List<ObjectRef> NewColarFigures;
    List<ObjectRef> EmptyFiguresPlaces;           // one blank is cloned at each marker
    static List<ObjectRef> ReadyFigures;          // the coloured figures offered so far, in order
    static List<ObjectRef> ReadyEmptyFigures;     // the blanks on the chest, in place order
    std::vector<SpriteId> StageOyster;            // the oyster: 0 closed, 1 half open, 2 open
    static std::vector<SpriteId> NewStageOyster;  // the same pictures, read by every oyster
    static ObjectRef Delete;                      // the scene object "Delete", parent of the blanks
    ObjectRef Chest;                              // the closed chest; its animation player is off until the end
    ObjectRef OpenChest;                          // the open chest, shown at the very end
    int Test = 0;                                 // 1 once the closing sequence has started
    static int WaitHint;
    ObjectRef _scale;  // its own scale is every blank's scale

    // The shuffles draw indices below this fixed bound, so both lists need at least this many entries.
    static constexpr int ShuffleBound = 11;
    // The oyster's pictures by stage.
    enum Stage { Closed = 0, HalfOpen = 1, Open = 2, Stages = 3 };

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

protected:
    Routine Hint() override;

private:
    Routine DestroyAll();
};

}  // namespace lh
