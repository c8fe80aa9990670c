#pragma once
// Level 6, stars into the chests of their tag: the controller shuffles the star pool, sets the victory
// counter, lets the collected stars hop at the win and runs the idle hint.

#include "List.h"
#include "Ref.h"
#include "framework/LevelDefinition.h"
#include "framework/WinHops.h"

namespace lh {

class Level6Global : public WinHopsController {
public:
    // Stars on "Star" match the chests on "Chests" by tag; a pressed star stops and goes home.
    static constexpr LevelDefinition Definition{
        .itemLayer = "Star", .targetLayer = "Chests", .match = LevelDefinition::MatchBy::Tag};

    Level6Global();

    List<ObjectRef> AllStars;                  // the star templates, shuffled in place at creation
    static List<ObjectRef> AllCollectedStars;  // the copies shown in the chests, in the order placed
    // The pool still to spawn, front first: the very same list as AllStars.
    static List<ObjectRef> AllStarsStatic;
    List<ObjectRef> AllChest;  // the chests, in the order the hint looks for a star's chest
    static int WaitHint;
    int WaitHintPublic = 0;         // the idle flag as it stood at this frame step
    static ObjectRef _level6Spawn;  // the object that carries the spawner

    // The shuffle draws indices below this fixed bound, so the pool needs at least this many stars.
    static constexpr int ShuffleBound = 11;

    void OnCreate() override;
    void OnFrame() override;

protected:
    Routine Hint() override;
};

}  // namespace lh
