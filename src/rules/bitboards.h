#pragma once

#include <cstdint>

#include "rules/movegen.h"
#include "rules/position.h"

namespace zrk {

// The rules on bitboards, for the positions a game can reach: one king a side, the side not to
// move not in check, no pawn on the first or last rank, a rook on every corner whose castling is
// still open and an en passant pawn where the file says. For any other position both return
// false and leave their results untouched: the generator that plays each candidate decides
// those, with its errors.

// Counts the leaf positions to the given depth (at least 1).
bool bitboardPerft(const Position& position, int depth, std::uint64_t& leaves);

// Every legal move in the program's generation order, as generateLegalMoves gives them.
bool bitboardLegalMoves(const Position& position, GeneratedMove* out, bool withChecks, int& count);

} // namespace zrk
