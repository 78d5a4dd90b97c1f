#pragma once

#include <string>

#include "mainwindow/board_view.h"
#include "rules/movegen.h"
#include "rules/position.h"

namespace zrk {

// What a left press on a square of the board means.
struct BoardPress {
    enum class Kind { EmptySquare, NotItsTurn, OwnPiece };
    Kind kind = Kind::EmptySquare;
    std::string message; // "e4 : This square is empty", "d8 : Not its turn to move!"
};
BoardPress classifyPress(const Position& position, Square square);

// The list title after a press on a piece: "3 moves from e2", "1 move from g1".
std::string narrowedTitle(int count, Square square);

// What releasing the button on a square means after a press on a piece of the side to move.
struct BoardRelease {
    enum class Kind {
        SameSquare, // the list stays narrowed to the piece's moves
        OffBoard,   // "Please keep on the board"; the piece stays selected
        Play,       // entry is the one move that matches
        Several,    // the promotions: the list stays narrowed so the piece can be chosen there
        Invalid,    // "e2 to e5, this is not a valid move"
    };
    Kind kind = Kind::SameSquare;
    std::string message;
    std::string entry;
};
// The list is the narrowed LegalMoveList of the piece on from. A king on its home square
// released on the g or c file castles, whatever the rank of the release.
BoardRelease resolveRelease(const Position& position, const LegalMoveList& list, Square from,
                            Square to);

} // namespace zrk
