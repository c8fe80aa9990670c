#include "LevelGrid.h"

#include <algorithm>

namespace lh {

namespace {
// The grid of twelve: four columns 340 px apart, three rows 280 px apart around y = -10, buttons of
// 240 px. Its rectangle (1360 x 840) is what any number of levels shares out.
constexpr int Columns = 4;
constexpr int Rows = 3;
constexpr float ColumnPitch = 340;
constexpr float RowPitch = 280;
constexpr float ButtonSide = 240;
constexpr float GridCentreY = -10;
}  // namespace

std::vector<LevelCell> LevelGrid(int levels) {
    int columns = Columns, rows = Rows;
    float scale = 1;
    if (levels > Columns * Rows) {
        // The shape that leaves the buttons largest; on a tie, the one with fewer empty cells.
        scale = 0;
        for (int c = Columns; c <= levels; ++c) {
            int r = (levels + c - 1) / c;
            float s = std::min(static_cast<float>(Columns) / c, static_cast<float>(Rows) / r);
            if (s > scale + 1e-6f) {
                scale = s;
                columns = c;
                rows = r;
            }
        }
    }
    std::vector<LevelCell> cells;
    for (int i = 0; i < levels; ++i) {
        float column = static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1);
        float row = static_cast<float>(i / columns) - 0.5f * static_cast<float>(rows - 1);
        cells.push_back({{column * ColumnPitch * scale, GridCentreY - row * RowPitch * scale}, ButtonSide * scale});
    }
    return cells;
}

}  // namespace lh
