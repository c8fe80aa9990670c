#pragma once
// A chest of level 6: the points inside it where the stars placed in it are shown, and how many it holds.

#include "Component.h"
#include "List.h"
#include "Math.h"

namespace lh {

class Level6Chest : public Component {
public:
    List<Vec3> CollectedThings;  // slot points in the chest's local space; the start step adds three
    int BusyPlaces = 0;          // stars placed so far, which is also the index of the next slot point

    // The three points every chest gets at its start step, after any authored ones.
    static constexpr int AddedPoints = 3;

    void OnStart() override;
    // No slot point is left for another star.
    bool Full() const { return BusyPlaces >= CollectedThings.Count(); }
};

}  // namespace lh
