#pragma once
// Level 4, animals into the zones of their kind: the controller shuffles the animals, sets the victory
// counter, lets the filled slots hop at the win and runs the idle hint.

#include "List.h"
#include "Ref.h"
#include "framework/HintController.h"

namespace lh {

class Level4Global : public HintController {
public:
    Level4Global();

    List<ObjectRef> AllAnimals;  // the animal templates, shuffled in place at creation; one move each
    static List<ObjectRef> AllCollected;  // the filled slots, in the order the animals were dropped
    // The animals not yet put on screen, next first: the very same list as AllAnimals.
    static List<ObjectRef> AllAimalsStatic;
    List<ObjectRef> AllZone;  // the zones, each tagged with its animal kind, in the order the hint looks
    static int WaitHint;
    int Stop = 0;                   // 1 once the win hops have started
    static ObjectRef _level4Spawn;  // the object that carries the spawner

    // The shuffle draws indices below this fixed bound, so the level needs at least this many animals.
    static constexpr int ShuffleBound = 9;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

protected:
    Routine Hint() override;

private:
    Routine Win2();
};

}  // namespace lh
