#pragma once

#include <array>
#include <string>

#include "mainwindow/board_bitmaps.h"
#include "record/view_orientation.h"
#include "rules/board.h"

namespace zrk {

class Session;

// A square by file and rank, each 1..8 on the board (a = 1). A mouse position off the board gives
// values outside that range.
struct Square {
    int file = 0;
    int rank = 0;
    bool operator==(const Square&) const = default;
    bool onBoard() const { return file >= 1 && file <= 8 && rank >= 1 && rank <= 8; }
};

// "e2"; the file letter for file 1 is a.
std::string squareName(Square square);

// The square under a point of the board image, whose squares are squareSize pixels wide (48 at the
// window's default size, more in a larger window); a point left of or above the board gives a
// square off it.
Square squareAt(int x, int y, bool whiteAtBottom, int squareSize = kBitmapSize);

// One square as drawn: its place in the board image and its bitmap, or, for a knight turned
// round, its mirrored knight.
struct SquareDrawing {
    int left = 0;
    int top = 0;
    int bitmap = 0;    // index of the 26 bitmaps
    int mirrored = -1; // index of the four mirrored knights, or -1
};

// Everything the board image and its coordinate labels show for one position.
struct BoardPicture {
    bool whiteAtBottom = true;
    std::array<std::string, 8> fileLabels; // la .. lh, left to right
    std::array<std::string, 8> rankLabels; // l1 .. l8, bottom to top
    std::array<SquareDrawing, 64> squares; // file in the outer loop, as they are drawn
};

// Throws FatalError "Unrecognised piece" for a square holding a code above 12.
BoardPicture boardPicture(const Board& board, ViewOrientation orientation, bool whiteToMove,
                          bool reversedKnights);

// The status labels beside the board.
struct StatusTexts {
    std::string nextMove;            // "After " and the last move; empty at the start node
    std::string nextMoveAnnotations; // the last move's annotations as shown after it (UTF-8)
    std::string nextMove2;           // "12: Black to move"
    std::string idMover;             // the name of the player to move
};
StatusTexts statusTexts(const Session& session);

} // namespace zrk
