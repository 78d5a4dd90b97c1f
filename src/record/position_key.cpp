/*
 * Folds the board into four words by rotation and XOR, then mixes castling losses and en-passant
 * file into two of them.
 */
#include "record/position_key.h"

namespace zrk {

PositionKey positionKey(const Position& position) {
    std::array<std::uint16_t, 4> words{};
    for (int i = 0; i < 4; ++i) {
        std::uint16_t w = 0;
        for (int file = 2 * i + 1; file <= 2 * i + 2; ++file)
            for (int rank = 1; rank <= 8; ++rank) {
                // Since 5 and 16 share no factor, the 16 cells of a word each get a different
                // rotation.
                w = static_cast<std::uint16_t>((w >> 5) | (w << 11));
                w ^= position.board[cellIndex(file, rank)];
            }
        words[i] = w;
    }
    words[1] ^= position.castlingLost;
    words[2] ^= static_cast<std::uint16_t>(position.enPassantFile);
    return static_cast<PositionKey>(words[0]) | static_cast<PositionKey>(words[1]) << 16 |
           static_cast<PositionKey>(words[2]) << 32 | static_cast<PositionKey>(words[3]) << 48;
}

} // namespace zrk
