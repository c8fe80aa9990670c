#pragma once
// Level 11, fish in the chests: 32 closed chests come up one by one from the centre, 8 of them hiding a
// fish. A found fish flies to the next fish place; after the eighth landing the empty chests go and the
// fish dance.

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level11 : public HintController {
public:
    // A tap level: the finger rests below the screen, under the chests.
    static constexpr LevelDefinition Definition{.park = {0, -6, 0}};

    Level11();

    List<ObjectRef> AllItem;       // the chest template of each spawn point; the start step adds and shuffles
    List<ObjectRef> AllSpawn;      // the spawn points, nearest to TargetDistans first once the start step ran
    List<ObjectRef> AllTarget;     // the fish places, in the order found fish fill them
    List<ObjectRef> AllFishChest;  // this visit's fish chests, in spawn order
    static List<ObjectRef> AllFishChestStatic;  // the fish chests found so far, in the order of the taps
    static List<ObjectRef> AllTargetStatic;     // the same list as AllTarget
    // The empty chests cloned in this visit; emptied by the start step, so it never outgrows a visit.
    static List<ObjectRef> Delete;
    ObjectRef EmptyChest;     // the empty-chest template
    ObjectRef FishChest;      // the fish-chest template
    ObjectRef TargetDistans;  // the chests come up in order of their distance from it
    static int count;         // fish found so far in this visit: the index of the next free fish place
    static int WaitHint;
    Vec3 EndPosition;               // where the last hint's finger went
    static ObjectRef _scaleStatic;  // the same object as _scale, for DisableAnimation
    ObjectRef _scale;               // its world scale is every chest's local scale

    static constexpr int Fish = 8;
    static constexpr int Empty = 24;

    void OnStart() override;
    // Clones the chests one per wait, nearest to TargetDistans first.
    Routine StartGame();

protected:
    Routine Hint() override;
};

}  // namespace lh
