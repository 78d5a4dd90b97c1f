#pragma once

#include <cstdint>

namespace zrk {

// Kind of a move, as the long text shows it: separator "-" or "x", and the suffix.
enum MoveKind : std::uint8_t {
    Quiet = 0,               // "-"
    Capture = 1,             // "x"
    EnPassant = 2,           // "x", suffix " e.p."
    CastleKingSide = 3,      // " O-O"
    CastleQueenSide = 4,     // " O-O-O"
    PromoteQueen = 5,        // "-", suffix " =Q"
    PromoteRook = 6,         // " =R"
    PromoteBishop = 7,       // " =B"
    PromoteKnight = 8,       // " =N"
    CapturePromoteQueen = 9, // "x", suffix " =Q"
    CapturePromoteRook = 10,
    CapturePromoteBishop = 11,
    CapturePromoteKnight = 12,
};

constexpr bool isPromotion(int kind) {
    return kind >= 5 && kind <= 12;
}
constexpr bool isCaptureKind(int kind) {
    return kind == 1 || kind == 2 || kind >= 9;
}

// The five values that makeMove takes. Files and ranks run 1..8; for castling the to-square is
// the king's destination.
struct Move {
    MoveKind kind = Quiet;
    int fromFile = 0;
    int fromRank = 0;
    int toFile = 0;
    int toRank = 0;
    bool operator==(const Move&) const = default;
};

} // namespace zrk
