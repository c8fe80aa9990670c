#pragma once
// Level 7, completing the pattern: five tasks in turn. The first four targets show A B A B, the fifth a
// placeholder; the child drags the item that goes on (A) onto the fifth target. The next task comes two
// seconds after the answer; the fifth answer wins the level.

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/RoundController.h"

namespace lh {

class Level7Global : public RoundController {
public:
    // Items match the fifth target by name; a missed item goes back to where it was cloned.
    static constexpr LevelDefinition Definition{};

    Level7Global();

    List<ObjectRef> AllItem;  // the item pool; reshuffled in place before every task
    // The same list as AllItem.
    static List<ObjectRef> AllItemStatic;
    static List<ObjectRef> AllCollected;  // emptied at creation; this level keeps nothing in it
    static int WaitHint;
    int Stop = 0;           // 1 from the first frame that finds the level solved
    static int NextFigure;  // 1 = the task is solved and the next one is due
    Vec3 StartPosition;     // where the last hint's finger started: the right item
    Vec3 EndPosition;       // the fifth target

    static constexpr int Tasks = 5;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

protected:
    Routine Hint() override;
    int RoundCount() const override { return Tasks; }
    void BuildRound(int) override { RandomItem(); }
    bool RoundComplete() const override { return NextFigure == 1; }
    void RoundOver() override { NextFigure = 0; }
    void RoundsDone() override;

private:
    void RandomItem();
};

}  // namespace lh
