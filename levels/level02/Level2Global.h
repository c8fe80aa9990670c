#pragma once
// Level 2, windows and flag onto the boat: the controller shuffles the pieces, sets the victory counter,
// runs the idle hint, and sends the boat away once every piece is in place.

#include <string_view>

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level2Global : public HintController {
public:
    // Pieces on "Items" match the places on "Targets" by name; a pressed piece stops and goes home.
    static constexpr LevelDefinition Definition{};

    Level2Global();

    List<ObjectRef> AllItem;  // the piece templates, one per place on the boat; shuffled in place at creation
    // The queue of templates not yet spawned: the very same list as AllItem.
    static List<ObjectRef> AllItemStatic;
    List<ObjectRef> AllEmpty;  // the places on the boat; each has the name of its piece
    ObjectRef Boat;            // sails away once the level is solved
    Vec3 TargetBoat;           // where the boat sails to; set at creation
    static int WaitHint;
    int Stop = 0;  // 1 once the boat's departure has started

    // The pieces and places that the rules single out by name.
    static constexpr std::string_view Window1 = "Window1";
    static constexpr std::string_view Window3 = "Window3";
    static constexpr std::string_view Flag = "Flag";

    void OnCreate() override;
    void OnStart() override { StartIdleTimer(); }
    void OnFrame() override;
    // The boat's departure: steps toward TargetBoat until it is there.
    Routine Win2();

protected:
    Routine Hint() override;
};

}  // namespace lh
