/*
 * Turns a press and a release on the board into a verdict, with the message to show or the list
 * entry to play. classifyPress comes first; after an OwnPiece result the caller narrows the move
 * list to that piece, and resolveRelease looks for the drag in that list. Legality rests wholly on
 * the list. Nothing here changes the position or plays the move.
 */
#include "mainwindow/board_moves.h"

namespace zrk {

// Makes no onBoard test of its own, unlike resolveRelease, so the square must be on the board.
BoardPress classifyPress(const Position& position, Square square) {
    const int code = position.board[cellIndex(square.file, square.rank)];
    BoardPress press;
    if (code == Empty) {
        press.kind = BoardPress::Kind::EmptySquare;
        press.message = squareName(square) + " : This square is empty";
    } else if (position.whiteToMove() ? !isWhitePiece(code) : !isBlackPiece(code)) {
        press.kind = BoardPress::Kind::NotItsTurn;
        press.message = squareName(square) + " : Not its turn to move!";
    } else {
        press.kind = BoardPress::Kind::OwnPiece;
    }
    return press;
}

std::string narrowedTitle(int count, Square square) {
    return std::to_string(count) + " move" + (count == 1 ? "" : "s") + " from " +
           squareName(square);
}

namespace {

enum class Castling { None, KingSide, QueenSide };

// Looks only at the file of the target, so e1 to g4 counts as king side. From the e file no
// ordinary king move reaches the g or c file, so none is mistaken for castling. Whether castling
// is allowed is not asked here: without such an entry in the list the release ends as Invalid.
Castling castlingOf(const Position& position, Square from, Square to) {
    const int code = position.board[cellIndex(from.file, from.rank)];
    const bool kingHome = from.file == 5 && ((code == WhiteKing && from.rank == 1) ||
                                             (code == BlackKing && from.rank == 8));
    if (!kingHome) return Castling::None;
    if (to.file == 7) return Castling::KingSide;
    if (to.file == 3) return Castling::QueenSide;
    return Castling::None;
}

// An entry has three leading characters, the from square at 3, one character between, and the to
// square at 6, hence the minimum of 8. Castling entries carry no squares and are compared by their
// text.
bool matchesDrag(const std::string& entry, Castling castling, const std::string& fromName,
                 const std::string& toName) {
    if (castling != Castling::None) {
        // The added space ends a bare "O-O", so that it matches "O-O " while "O-O-O" does not.
        const std::string rest = (entry.size() > 3 ? entry.substr(3) : std::string()) + " ";
        // Both castlings are found by their beginning, so one that gives check (" O-O-O +")
        // is found too.
        const std::string wanted = castling == Castling::KingSide ? "O-O " : "O-O-O ";
        return rest.compare(0, wanted.size(), wanted) == 0;
    }
    return entry.size() >= 8 && entry.compare(3, 2, fromName) == 0 &&
           entry.compare(6, 2, toName) == 0;
}

} // namespace

BoardRelease resolveRelease(const Position& position, const LegalMoveList& list, Square from,
                            Square to) {
    BoardRelease release;
    // Tested before onBoard; the default kind is already SameSquare.
    if (to == from) return release;
    if (!to.onBoard()) {
        release.kind = BoardRelease::Kind::OffBoard;
        release.message = "Please keep on the board";
        return release;
    }
    const Castling castling = castlingOf(position, from, to);
    const std::string fromName = squareName(from);
    const std::string toName = squareName(to);
    int matches = 0;
    for (const std::string& entry : list) {
        if (!matchesDrag(entry, castling, fromName, toName)) continue;
        // Only the first match is kept, and it is cleared again below when a second turns up, so
        // entry is filled for Play alone.
        if (++matches == 1) release.entry = entry;
    }
    if (matches == 1) {
        release.kind = BoardRelease::Kind::Play;
    } else if (matches > 1) {
        release.kind = BoardRelease::Kind::Several;
        release.message = "There are several options available - please choose from the list";
        release.entry.clear();
    } else {
        release.kind = BoardRelease::Kind::Invalid;
        release.message = fromName + " to " + toName + ", this is not a valid move";
    }
    return release;
}

} // namespace zrk
