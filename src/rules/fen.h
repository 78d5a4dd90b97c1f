#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/board.h"

namespace zrk {

// A start position read from a FEN text.
struct FenPosition {
    Board board = emptyBoard();
    bool whiteToMove = true;
    std::uint8_t castlingLost = 0; // castling rights the text does not grant, as lost flags
    std::int16_t enPassantFile = 0;
    int halfmoveClock = 0;
    int fullmoveNumber = 1;
};

struct FenResult {
    std::optional<FenPosition> position;
    std::string error; // why the text was refused, when position is empty
};

// Reads the six fields of a FEN text (the last two may be left out). A castling right whose king
// or rook is not on its starting square is dropped; an en-passant square is kept only when a
// pawn stands ready to take, as after a two-square step in play. Refused: a malformed field, a
// side without exactly one king, a pawn on the first or last rank, and the side not to move in
// check.
FenResult readFen(std::string_view text);

} // namespace zrk
