/*
 * Builds positions for tests, from FEN text or a default StartSetup, by passing the setup to
 * resetPosition.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "rules/fen.h"
#include "rules/position.h"

namespace zrk::testing {

inline Position positionFromFen(const std::string& text) {
    const FenResult fen = readFen(text);
    // Throwing here keeps the dereference below from reaching an empty result.
    if (!fen.position) throw std::invalid_argument(fen.error);
    Position position;
    const FenPosition& p = *fen.position;
    // The setup points at the board inside fen, so fen must outlive the reset call.
    StartSetup start{true, &p.board, p.whiteToMove, p.castlingLost, p.enPassantFile};
    resetPosition(position, start);
    return position;
}

inline Position initialPosition() {
    Position position;
    resetPosition(position, StartSetup{});
    return position;
}

} // namespace zrk::testing
