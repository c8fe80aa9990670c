#pragma once
// Level 4, animals into the zones of their kind: the controller shuffles the animals, sets the victory
// counter, lets the filled slots hop at the win and runs the idle hint.

#include "List.h"
#include "Ref.h"
#include "framework/LevelDefinition.h"
#include "framework/WinHops.h"

namespace lh {

class Level4Global : public WinHopsController {
public:
    // Animals on "Items" match the zones on "Zones" by tag; a pressed animal stops and goes home.
    static constexpr LevelDefinition Definition{.targetLayer = "Zones", .match = LevelDefinition::MatchBy::Tag};

    Level4Global();

    List<ObjectRef> AllAnimals;           // the animal templates, shuffled in place at creation; one move each
    static List<ObjectRef> AllCollected;  // the filled slots, in the order the animals were dropped
    // The animals not yet put on screen, next first: the very same list as AllAnimals.
    static List<ObjectRef> AllAimalsStatic;
    List<ObjectRef> AllZone;  // the zones, each tagged with its animal kind, in the order the hint looks
    static int WaitHint;
    static ObjectRef _level4Spawn;  // the object that carries the spawner

    // The shuffle draws indices below this fixed bound, so the level needs at least this many animals.
    static constexpr int ShuffleBound = 9;

    void OnCreate() override;

protected:
    Routine Hint() override;
};

}  // namespace lh
