#pragma once
// Level 8, animal puzzles: each animal walks to the centre, opens into a half-transparent base with its
// pieces flown out, waits until every piece is on its place, walks off and hands over to the next
// animal. Each animal runs its own idle hint.

#include "Assets.h"
#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level8 : public HintController {
public:
    // Pieces on "Items" match places on "Targets" by name; a failed drop goes back to where the piece
    // was picked up, and a press does not stop anything.
    static constexpr LevelDefinition Definition{.home = LevelDefinition::Home::CurrentPosition,
                                                .pressStopsItem = false};

    Level8();

    List<ObjectRef> AllItem;   // the pieces, direct children of the animal; piece i belongs on place i
    List<ObjectRef> AllPlace;  // the places, in the same order
    List<ObjectRef> AllSpawn;  // piece i flies out to entry i's position
    int end = 0;               // 1 once every piece is in place
    int CountItem = 0;         // pieces still to place
    SpriteId BaseSprite;       // the picture the animal shows while its puzzle is open
    ObjectRef NextAnimal;      // inactive until this animal has walked off; none for the last animal
    int WaitHint = 0;          // this animal's idle flag: 1 when the child just picked one of its pieces
    Vec3 StartPosition;        // where the last hint's finger started: the first loose piece
    Vec3 EndPosition;          // where it went: that piece's place

    void OnStart() override;
    // The animal's whole cycle: walk in, open, wait for the pieces, walk off, hand over.
    Routine Move();
    // The idle flag of the animal whose piece `piece` is; null when its parent is no animal.
    static int* WaitHintOf(SceneObject& piece);

protected:
    Routine Hint() override;
};

}  // namespace lh
