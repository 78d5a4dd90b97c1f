/*
 * Holds the rules of the set-up board apart from its window. paletteItem turns a point into a
 * piece code, press edits the board one square at a time, and checkSetUp judges the finished board
 * and derives the castling flags. press keeps the king flags in step with the board, so code that
 * writes to the board directly must set them too.
 */
#include "mainwindow/setup_position.h"

#include <algorithm>

#include "rules/position.h"

namespace zrk {

namespace {

constexpr int kCell = 48;

std::uint8_t& squareOf(Board& board, Square square) {
    return board[static_cast<size_t>(cellIndex(square.file, square.rank))];
}

int at(const Board& board, int file, int rank) {
    return board[static_cast<size_t>(cellIndex(file, rank))];
}

// The message when a colour has more than a game can give it, or empty. Every piece beyond
// the starting set is a promoted pawn.
std::string materialProblem(const Board& board, bool white) {
    if (materialFitsAGame(board, white)) return {};
    return std::string("Too many ") + (white ? "White" : "Black") +
           " pieces: no game can have them";
}

} // namespace

int paletteItem(int x, int y) {
    // Negative points are refused before the division, which rounds towards zero and would put -5
    // in cell 0. Inside, the point 50, 100 is column 1, row 2, and gives BlackPawn + 2.
    if (x < 0 || y < 0 || x >= 2 * kCell || y >= 6 * kCell) return 0;
    const int column = x / kCell;
    const int row = y / kCell;
    return column == 0 ? row + WhitePawn : row + BlackPawn;
}

// With no active item, a press on an empty square writes Empty again and reports Placed, so the
// board does not change.
SetUpBoard::Press SetUpBoard::press(Square square) {
    std::uint8_t& cell = squareOf(board, square);
    if (cell == Empty) {
        const bool pawn = activeItem == WhitePawn || activeItem == BlackPawn;
        if ((pawn && (square.rank == 1 || square.rank == 8)) ||
            (activeItem == WhiteKing && whiteKingPlaced) ||
            (activeItem == BlackKing && blackKingPlaced))
            return Press::Refused;
        cell = static_cast<std::uint8_t>(activeItem);
        if (activeItem == WhiteKing) whiteKingPlaced = true;
        if (activeItem == BlackKing) blackKingPlaced = true;
        return Press::Placed;
    }
    // cell refers to the board itself, so the piece is copied and the king flags are cleared
    // before the square is emptied.
    activeItem = cell;
    if (cell == WhiteKing) whiteKingPlaced = false;
    if (cell == BlackKing) blackKingPlaced = false;
    cell = Empty;
    return Press::Removed;
}

SetUpVerdict checkSetUp(const Board& board, const SetUpChoices& choices) {
    SetUpVerdict verdict;
    int whiteKings = 0, blackKings = 0;
    bool backRankPawn = false;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int code = at(board, file, rank);
            whiteKings += code == WhiteKing;
            blackKings += code == BlackKing;
            if ((code == WhitePawn || code == BlackPawn) && (rank == 1 || rank == 8))
                backRankPawn = true;
        }
    // The first fault found decides the message. The kings are counted before the check test, so
    // that test runs with exactly one king of each colour.
    if (whiteKings == 0 || blackKings == 0) {
        verdict.message = "Needs a King";
        return verdict;
    }
    if (whiteKings > 1 || blackKings > 1) {
        verdict.message = "Only one King of each colour";
        return verdict;
    }
    if (backRankPawn) {
        verdict.message = "No pawn can stand on the first or last rank";
        return verdict;
    }
    for (const bool white : {true, false}) {
        verdict.message = materialProblem(board, white);
        if (!verdict.message.empty()) return verdict;
    }
    const bool notToMoveInCheck =
        choices.whiteMove ? blackKingAttacked(board) : whiteKingAttacked(board);
    if (notToMoveInCheck) {
        verdict.message = "King can be taken";
        return verdict;
    }

    verdict.accepted = true;
    SetUpChoices& c = verdict.choices;
    c = choices;
    std::uint8_t lost = 0;
    // A box that the pieces contradict is cleared; clearing a ticked box amends the set-up.
    auto clear = [&](bool& box) {
        if (box) verdict.amended = true;
        box = false;
    };
    // A king off its home square costs both castlings, whatever the rooks do.
    if (at(board, 5, 1) != WhiteKing) {
        clear(c.whiteOO);
        clear(c.whiteOOO);
        lost |= WhiteKingMoved;
    }
    if (at(board, 5, 8) != BlackKing) {
        clear(c.blackOO);
        clear(c.blackOOO);
        lost |= BlackKingMoved;
    }
    if (at(board, 1, 1) != WhiteRook) clear(c.whiteOOO);
    if (at(board, 8, 1) != WhiteRook) clear(c.whiteOO);
    if (at(board, 1, 8) != BlackRook) clear(c.blackOOO);
    if (at(board, 8, 8) != BlackRook) clear(c.blackOO);
    // The flags follow the corrected boxes, so a box left unticked loses its right even with king
    // and rook at home. With the king on e1, a rook on a1 but none on h1, and both White boxes
    // ticked, whiteOO is cleared, amended is set and White's part of the flags is H1Touched.
    if (!c.whiteOOO) lost |= A1Touched;
    if (!c.whiteOO) lost |= H1Touched;
    if (!c.blackOOO) lost |= A8Touched;
    if (!c.blackOO) lost |= H8Touched;
    verdict.castlingLost = lost;
    return verdict;
}

} // namespace zrk
