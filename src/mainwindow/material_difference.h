#pragma once

#include <vector>

#include "rules/board.h"

namespace zrk {

// One cell of the material difference table (two rows of eight 48-pixel cells): the bitmap
// drawn there, a piece on a light square, and its place in the table.
struct DifferCell {
    int bitmap = 0;
    int left = 0;
    int top = 0;
    bool operator==(const DifferCell&) const = default;
};

// The pieces one side has more of than the other, queens first, then rooks, knights, bishops and
// pawns; kings are not compared. The first eight fill the lower row from the left, further ones
// the upper row.
std::vector<DifferCell> materialDifference(const Board& board);

} // namespace zrk
