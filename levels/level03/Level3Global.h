#pragma once
// Level 3, shapes onto animals: animals come one at a time, in shuffled order, to the middle; five shapes
// slide in for each, a frame shows the one to bring, and three correct shapes fill three progress slots
// before the animal walks off. The last animal's exit wins the level.

#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "framework/RoundController.h"

namespace lh {

class Level3Global : public RoundController {
public:
    // Shapes match the animal in the middle by name; a missed shape goes back to where it was cloned.
    static constexpr LevelDefinition Definition{};

    Level3Global();

    List<ObjectRef> ThreeFigures;  // the progress slots; slot k shows the shape of the (k+1)-th good drop
    List<ObjectRef> AllAnimals;    // the animals, in tour order after the shuffle at creation
    List<ObjectRef> AllItem;       // the shape templates
    // The same list as AllItem; each animal's shuffle reorders it in place.
    static List<ObjectRef> AllItemStatic;
    static List<ObjectRef> AllCollected;  // emptied at creation; this level keeps nothing in it
    static int WaitHint;
    Vec3 Center;        // where each animal waits
    Vec3 EndTarget;     // where each animal walks off to
    int StageMove = 0;  // 1 once the animal in the middle has its three shapes
    int Stop = 0;       // 1 from the first frame that finds the level solved
    // The slot the last good drop fills: good drops for this animal minus one; -1 before the first.
    static int ThreeFiguresComplete;
    ObjectRef Task;          // the frame behind the shape to bring
    ObjectRef Figure;        // shows the shape to bring
    ObjectRef AnimalCenter;  // the animal in the middle; it bears the wanted shape's name
    static int NextFigure;   // 1 = a good drop happened; the next target is chosen at the next frame
    Vec3 StartPosition;      // where the wanted shape lay when the last hint looked
    Vec3 EndPosition;

    // Shapes cloned for each animal; each animal takes three of them.
    static constexpr int Shapes = 5;
    static constexpr int Slots = 3;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    // Fills the slot of the last good drop and chooses the next wanted shape, or ends the animal's stage
    // when fewer than three shapes are left.
    void FigureChange();

protected:
    Routine Hint() override;
    int RoundCount() const override { return AllAnimals.Count(); }
    void BuildRound(int animal) override;
    bool Entering() override;
    void RoundReady() override;
    bool RoundComplete() const override { return StageMove == 1; }
    void RoundSolved() override;
    bool Leaving() override;
    void RoundCleared() override;
    void RoundsDone() override;

private:
    void RandomItem();
    ObjectRef animal;  // the animal of the current stage
    ObjectRef target;  // the wanted shape
};

}  // namespace lh
