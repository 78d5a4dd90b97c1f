/*
 * Counts the pieces on the board by code and turns each surplus into picture cells, one cell per
 * extra piece, placed in the order they are added.
 */
#include "mainwindow/material_difference.h"

#include <array>

#include "mainwindow/board_bitmaps.h"

namespace zrk {

std::vector<DifferCell> materialDifference(const Board& board) {
    std::array<int, 13> count{};
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int code = board[static_cast<size_t>(cellIndex(file, rank))];
            if (code <= BlackKing) ++count[static_cast<size_t>(code)];
        }

    std::vector<DifferCell> cells;
    constexpr std::array<int, 5> kOrder = {WhiteQueen, WhiteRook, WhiteKnight, WhiteBishop,
                                           WhitePawn};
    for (const int white : kOrder) {
        // A black piece's code is six above the white one's.
        const int black = white + 6;
        const int d = count[static_cast<size_t>(white)] - count[static_cast<size_t>(black)];
        // With equal counts this picks the black bitmap, but the loop below then adds no cell.
        const int bitmap = bitmapIndex(d > 0 ? white : black, true);
        for (int i = 0; i < (d > 0 ? d : -d); ++i) {
            const int n = static_cast<int>(cells.size());
            // The tenth cell, n = 9, gets left 432 % 384 = 48 and top 0.
            cells.push_back(
                {bitmap, (kBitmapSize * n) % (8 * kBitmapSize), n < 8 ? kBitmapSize : 0});
        }
    }
    return cells;
}

} // namespace zrk
