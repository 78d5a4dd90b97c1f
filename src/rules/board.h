#pragma once

#include <array>
#include <cstdint>

namespace zrk {

// One byte per board cell. The Black code of a piece type is the White code plus 6; the piece
// order pawn, rook, knight, bishop, queen, king is used wherever pieces are listed by code.
enum PieceCode : std::uint8_t {
    Empty = 0,
    WhitePawn = 1,
    WhiteRook = 2,
    WhiteKnight = 3,
    WhiteBishop = 4,
    WhiteQueen = 5,
    WhiteKing = 6,
    BlackPawn = 7,
    BlackRook = 8,
    BlackKnight = 9,
    BlackBishop = 10,
    BlackQueen = 11,
    BlackKing = 12,
    OffBoard = 13,
};

constexpr bool isWhitePiece(int code) {
    return code >= 1 && code <= 6;
}
constexpr bool isBlackPiece(int code) {
    return code >= 7 && code <= 12;
}

// A 12 x 12 array indexed by file and rank, each from -1 to 10, stored file by file. Files 1..8
// are a..h and ranks 1..8 the ranks of the board; every other cell is border and holds 13. The
// border is two cells wide, so a knight jump or a one-step probe from any playing square stays
// inside the array and meets 13: no move generator needs a bounds test.
using Board = std::array<std::uint8_t, 144>;

constexpr int cellIndex(int file, int rank) {
    return (file + 1) * 12 + (rank + 1);
}
constexpr int fileOfCell(int cell) {
    return cell / 12 - 1;
}
constexpr int rankOfCell(int cell) {
    return cell % 12 - 1;
}

// Step sizes in cells: one file is 12 cells, one rank is 1 cell.
constexpr int kFileStep = 12;
constexpr int kRankStep = 1;

// A board with every cell off-board and the 64 playing squares empty.
Board emptyBoard();

// The standard initial position.
Board initialBoard();

} // namespace zrk
