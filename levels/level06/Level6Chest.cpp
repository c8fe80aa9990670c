/*
 * Adds three slot points at the start, so a chest without authored points has three.
 */
#include "Level6Chest.h"

namespace lh {

namespace {
const Vec3 AddedPointList[Level6Chest::AddedPoints] = {{-1.5f, 2, 1.2f}, {1.5f, 2, 1.1f}, {0, 2.5f, 1}};
}

void Level6Chest::OnStart() {
    for (const Vec3& point : AddedPointList) CollectedThings.Add(point);
}

}  // namespace lh
