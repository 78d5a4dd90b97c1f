#pragma once

#include <cstdint>

#include "rules/position.h"

namespace zrk {

// Counts the leaf positions to the given depth (at least 1) on bitboards, when the position is
// one a game can reach: one king a side, the side not to move not in check, no pawn on the first
// or last rank, a rook on every corner whose castling is still open and an en passant pawn where
// the file says. Returns false, with leaves untouched, for any other position: the move-by-move
// count decides those, with its errors.
bool bitboardPerft(const Position& position, int depth, std::uint64_t& leaves);

} // namespace zrk
