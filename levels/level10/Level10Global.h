#pragma once
// Level 10, sorting by size: stage by stage, in shuffled order, three copies of one picture come in
// three sizes; each goes onto the place of its size, where the matching hidden picture shows. After the
// last stage the shown pictures hop one after another and the victory show starts.

#include <string>

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/RoundController.h"

namespace lh {

class Level10Global : public RoundController {
public:
    // Copies match places by tag; a wrong drop returns a copy to where it was picked up.
    static constexpr LevelDefinition Definition{.match = LevelDefinition::MatchBy::Tag,
                                                .home = LevelDefinition::Home::CurrentPosition};

    Level10Global();

    List<ObjectRef> AllItem;    // the item templates, one per stage; shuffled at the start step
    List<ObjectRef> AllTarget;  // the drop places, in the order the hint searches them
    List<ObjectRef> AllSpawn;   // spawn points; the first three are used
    List<ObjectRef> AllPlace;   // the copies of the current stage, in spawn order
    // The hidden pictures shown so far, in the order of the drops; they hop at the end.
    static List<ObjectRef> AllBusyPlace;
    List<float> AllScale;       // size factors; reshuffled at each stage
    List<std::string> AllSize;  // AllSize[k] is the size tag that goes with AllScale[k]
    static int next;            // copies of the current stage still to be placed
    static int WaitHint;
    Vec3 StartPosition;  // where the last hint's finger started
    Vec3 EndPosition;    // where it went

    // Every stage clones exactly this many copies, whatever the lists' lengths.
    static constexpr int Copies = 3;
    // Two sizes are the same when their factors differ by less than this: a place's size is its world
    // scale, which a scaled parent makes a product that is seldom exactly the authored factor.
    static constexpr float SizeTolerance = 1e-3f;
    static bool SameSize(float a, float b);

    void OnStart() override;

protected:
    Routine Hint() override;
    int RoundCount() const override { return AllItem.Count(); }
    void BuildRound(int stage) override;
    bool RoundComplete() const override { return next == 0; }
    void RoundSolved() override;
    void RoundOver() override;
    void RoundsDone() override;

private:
    Routine HopAndShow();
};

}  // namespace lh
