#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/move.h"

namespace zrk {

// Bits of castlingLost.
enum CastlingLostBit : std::uint16_t {
    WhiteKingMoved = 1,
    A1Touched = 2,
    H1Touched = 4,
    BlackKingMoved = 8,
    A8Touched = 16,
    H8Touched = 32,
};

// The one position on the board. The side to move is never stored: an even plyCount means White.
struct Position {
    Board board{};
    std::int16_t plyCount = 0;
    std::uint16_t castlingLost = 0;
    // 0, or the file of a pawn that has just made a two-square step and stands beside an enemy
    // pawn: en passant is offered only when a capturing pawn is actually there.
    std::int16_t enPassantFile = 0;

    bool whiteToMove() const { return plyCount % 2 == 0; }
    int moveNumber() const { return plyCount / 2 + 1; }
};

// What the game says about its start: the standard position, or a set-up one.
struct StartSetup {
    bool setUpStart = false;
    const Board* startBoard = nullptr; // read only when setUpStart
    bool whiteStarts = true;
    std::uint8_t startFlags = 0;    // castlingLost of the start position
    std::int16_t enPassantFile = 0; // only a position read from a FEN text has one
};

// Sets the position to the game's start position.
void resetPosition(Position& position, const StartSetup& start);

// Plays a move on the board and updates castlingLost, enPassantFile and plyCount. It does not
// test legality. nodeId names the current node in the error for a move from an empty square.
// Throws FatalError for a move from an empty square or a castling without its rook.
void makeMove(Position& position, const Move& move, int nodeId);

// True when the king of that colour is attacked by the other side. Throws FatalError
// ("No White King" / "No Black King") when there is no such king.
// False when one colour has more than a game can give it: every piece beyond the starting set
// (one queen, two rooks, two knights, two bishops) is a promoted pawn, so pawns and such pieces
// together are at most eight. No position within this limit has more legal moves than the move
// lists hold, so every way a position comes from outside (a FEN, a set-up, a game file's set-up
// block) is checked against it.
bool materialFitsAGame(const Board& board, bool white);
inline bool materialFitsAGame(const Board& board) {
    return materialFitsAGame(board, true) && materialFitsAGame(board, false);
}

bool whiteKingAttacked(const Board& board);
bool blackKingAttacked(const Board& board);

// True when the square is attacked by pieces of the given colour.
bool squareAttacked(const Board& board, int cell, bool byWhite);

} // namespace zrk
