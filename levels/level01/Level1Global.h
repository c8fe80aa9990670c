#pragma once
// Level 1, animals onto their shadows: the controller shuffles the animals, sets the victory counter and
// runs the idle hint.

#include "List.h"
#include "Ref.h"
#include "framework/HintController.h"
#include "framework/LevelDefinition.h"

namespace lh {

class Level1Global : public HintController {
public:
    // Animals on "Items" match the shadows on "Targets" by name; a pressed animal stops and goes home.
    static constexpr LevelDefinition Definition{};

    Level1Global();

    List<ObjectRef> AllAnimals;  // the animal templates; shuffled in place at creation
    List<ObjectRef> AllEmpty;    // the shadows; each has the name of its animal
    // The queue of templates not yet spawned: the very same list as AllAnimals.
    static List<ObjectRef> AllAimalsStatic;
    static int WaitHint;
    int check = 0;                 // 0 no hint running, 1 the hint found an animal, 2 it also found its shadow
    static ObjectRef Level1Spawn;  // the object that carries the spawner

    void OnCreate() override;
    void OnStart() override { StartIdleTimer(); }

protected:
    Routine Hint() override;
    bool MayCount() const override { return check == 0; }
};

}  // namespace lh
