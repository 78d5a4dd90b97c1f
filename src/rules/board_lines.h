#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "rules/board.h"

// The lines and jumps of the board as the move generator and the check test walk them, and where
// the kings stand. Only the rules' own sources include this; everything here is inline so both
// keep the speed they had as one file.
namespace zrk::board_lines {

inline constexpr int kKnightSteps[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
inline constexpr int kAllSteps[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
inline constexpr int kRookSteps[4] = {-12, -1, 1, 12};
inline constexpr int kBishopSteps[4] = {-13, -11, 11, 13};

// The 64 playing squares as the bits of a word, file by file: bit (file - 1) * 8 + rank - 1.
// A file's eight cells stand side by side in the board array, so the squares that hold a piece
// are read eight at a time.
inline std::uint64_t occupiedSquares(const Board& board) {
    std::uint64_t all = 0;
    for (int file = 1; file <= 8; ++file) {
        std::uint64_t x;
        std::memcpy(&x, board.data() + cellIndex(file, 1), 8);
        // The high bit of every byte that is not zero (Empty), then those eight bits gathered
        // into the low byte, rank 1 lowest.
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
        const std::uint64_t taken = (((x & kLow7) + kLow7) | x) & kHigh;
        all |= (((taken >> 7) * 0x0102040810204080ULL) >> 56) << ((file - 1) * 8);
    }
    return all;
}

// For each square and each of the eight directions, the squares along that line from it, the
// square itself left out. Directions 0 to 3 are the rook's (towards file a, rank 1, rank 8,
// file h), 4 to 7 the bishop's (a1, a8, h1, h8 way). The first two of each kind lower the bit
// number as they go: the nearest square of such a line is its highest bit, of the others its
// lowest.
struct RayTable {
    std::array<std::array<std::uint64_t, 8>, 64> rays{};
    constexpr RayTable() {
        constexpr int df[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
        constexpr int dr[8] = {0, -1, 1, 0, -1, 1, -1, 1};
        for (int square = 0; square < 64; ++square)
            for (int d = 0; d < 8; ++d) {
                int f = square / 8 + df[d], r = square % 8 + dr[d];
                for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df[d], r += dr[d])
                    rays[static_cast<size_t>(square)][static_cast<size_t>(d)] |= std::uint64_t{1}
                                                                                 << (f * 8 + r);
            }
    }
};
inline constexpr RayTable kRays;
inline constexpr bool kRayTowardsLowerBits[8] = {true, true, false, false,
                                                 true, true, false, false};

// The cell of the first piece along direction d from the square, or -1 when the line is empty
// up to the edge.
inline int firstPieceAlong(std::uint64_t occupied, int square, int d) {
    const std::uint64_t met =
        kRays.rays[static_cast<size_t>(square)][static_cast<size_t>(d)] & occupied;
    if (met == 0) return -1;
    const int bit = kRayTowardsLowerBits[d] ? 63 - std::countl_zero(met) : std::countr_zero(met);
    return cellIndex(bit / 8 + 1, bit % 8 + 1);
}

// The step from one playing square towards another on the same rank, file or diagonal, or 0.
// Two squares differ by 12 * files + ranks, with both at most 7 either way, so the difference
// alone tells the line.
struct LineTable {
    std::array<std::int8_t, 183> step{};
    constexpr LineTable() {
        for (int df = -7; df <= 7; ++df)
            for (int dr = -7; dr <= 7; ++dr) {
                if (df == 0 && dr == 0) continue;
                const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
                if (df != 0 && dr != 0 && adf != adr) continue;
                const int sf = df > 0 ? 1 : df < 0 ? -1 : 0, sr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
                step[static_cast<size_t>(12 * df + dr + 91)] =
                    static_cast<std::int8_t>(12 * sf + sr);
            }
    }
};
inline constexpr LineTable kLines;

inline int lineStep(int from, int to) {
    return kLines.step[static_cast<size_t>(to - from + 91)];
}
inline bool isStraightStep(int step) {
    return step == 1 || step == -1 || step == 12 || step == -12;
}
// The slider of that colour that attacks along a line of this kind.
inline bool slidesAlong(int code, int step, bool white) {
    const int type = white ? code : code - 6;
    if (white ? !isWhitePiece(code) : !isBlackPiece(code)) return false;
    return type == WhiteQueen || type == (isStraightStep(step) ? WhiteRook : WhiteBishop);
}

// The first cell from `start` along `step` that holds a piece once a piece has moved from `from`
// to `to`: `from` reads as empty and `to` as taken.
inline int firstTakenAfter(const Board& board, int start, int step, int from, int to) {
    int at = start + step;
    while (at != to && (at == from || board[static_cast<size_t>(at)] == Empty)) at += step;
    return at;
}

inline std::uint8_t promotedPieceOf(int kind, bool white) {
    static constexpr std::uint8_t kWhite[4] = {WhiteQueen, WhiteRook, WhiteBishop, WhiteKnight};
    return static_cast<std::uint8_t>(kWhite[(kind - 5) % 4] + (white ? 0 : 6));
}

// Counts the kings of one colour (0, 1, or 2 for "more than one") and notes the first square,
// in the order a1, a2 ... h8.
inline void findKing(const Board& board, int code, int& count, int& cell) {
    const int first = cellIndex(1, 1), last = cellIndex(8, 8);
    const auto* begin = board.data();
    const void* at = std::memchr(begin + first, code, static_cast<size_t>(last - first + 1));
    if (!at) {
        count = 0;
        cell = -1;
        return;
    }
    cell = static_cast<int>(static_cast<const std::uint8_t*>(at) - begin);
    const void* again = std::memchr(begin + cell + 1, code, static_cast<size_t>(last - cell));
    count = again ? 2 : 1;
}

inline void findKings(const Board& board, int& whiteCount, int& whiteCell, int& blackCount,
                      int& blackCell) {
    findKing(board, WhiteKing, whiteCount, whiteCell);
    findKing(board, BlackKing, blackCount, blackCell);
}

} // namespace zrk::board_lines
