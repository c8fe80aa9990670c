#pragma once
// Where level select shows its buttons, in canvas pixels of the 1920 x 1080 layout. Twelve levels or
// fewer take the grid of four columns and three rows, level n in row (n - 1) / 4 and column (n - 1) % 4;
// more levels take more columns (and rows) of smaller buttons in the same rectangle, which is narrow
// enough for a 4:3 tablet.

#include <vector>

#include "Math.h"

namespace lh {

struct LevelCell {
    Vec2 center;  // canvas pixels from the screen's centre, y up
    float size;   // the button's side in canvas pixels
};

// The cells of `levels` buttons, in catalogue order.
std::vector<LevelCell> LevelGrid(int levels);

}  // namespace lh
