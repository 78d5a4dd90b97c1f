#pragma once

#include <cstdint>
#include <string>

#include "mainwindow/board_view.h"
#include "rules/board.h"

namespace zrk {

// The palette of the set-up panel: two columns of six 48-pixel cells, White's pieces on the
// left and Black's on the right, pawn to king from the top. The piece code of the cell under a
// point, or 0 off the palette.
int paletteItem(int x, int y);

// The position being built on the main board while the set-up panel is shown: the board, the
// piece a click on an empty square places (0 none), and whether each king stands on the board.
// A press on a piece takes it off and makes it the active item, so a piece is moved by clicking
// it and then its new square.
struct SetUpBoard {
    Board board = emptyBoard();
    int activeItem = 0;
    bool whiteKingPlaced = false;
    bool blackKingPlaced = false;

    enum class Press { Placed, Removed, Refused };
    // A second king of a colour, or a pawn on the first or last rank, is refused and changes
    // nothing; the caller beeps.
    Press press(Square square);
};

// The check boxes of the panel.
struct SetUpChoices {
    bool whiteMove = true;
    bool whiteOO = false;
    bool whiteOOO = false;
    bool blackOO = false;
    bool blackOOO = false;
    bool operator==(const SetUpChoices&) const = default;
};

// What OK makes of the position. A refused position keeps the set-up going with message shown;
// an accepted one gives the castling boxes as corrected (amended tells whether any had to be
// cleared, "NB Castling checks amended") and the castling-loss flags of the start node.
struct SetUpVerdict {
    bool accepted = false;
    std::string message;
    bool amended = false;
    SetUpChoices choices;
    std::uint8_t castlingLost = 0;
};

// Refuses what the rules cannot play from: a missing king ("Needs a King"), a second king of a
// colour, a pawn on the first or last rank, more pieces of a colour than a game can give it
// (at most 16, pawns and promoted pieces together no more than eight), and the side not to
// move in check ("King can be taken"). The piece counts keep the legal moves of every later
// position within what the move generator has room for.
SetUpVerdict checkSetUp(const Board& board, const SetUpChoices& choices);

} // namespace zrk
