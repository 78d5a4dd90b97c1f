#include "rules/fen.h"

#include <gtest/gtest.h>

#include "rules/position.h"

namespace zrk {
namespace {

TEST(Fen, ReadsTheStartPosition) {
    const FenResult fen = readFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(fen.position) << fen.error;
    EXPECT_EQ(fen.position->board, initialBoard());
    EXPECT_TRUE(fen.position->whiteToMove);
    EXPECT_EQ(fen.position->castlingLost, 0);
    EXPECT_EQ(fen.position->enPassantFile, 0);
}

TEST(Fen, CastlingRightsAndEnPassant) {
    // Rights the text grants but the board cannot honour are dropped.
    const FenResult fen = readFen("r3k3/8/8/3pP3/8/8/8/4K2R w KQkq d6 3 20");
    ASSERT_TRUE(fen.position) << fen.error;
    EXPECT_EQ(fen.position->castlingLost, A1Touched | H8Touched);
    EXPECT_EQ(fen.position->enPassantFile, 4);
    EXPECT_EQ(fen.position->halfmoveClock, 3);
    EXPECT_EQ(fen.position->fullmoveNumber, 20);
    // No pawn ready to take: the square is accepted but nothing is offered.
    const FenResult nobody = readFen("4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1");
    ASSERT_TRUE(nobody.position) << nobody.error;
    EXPECT_EQ(nobody.position->enPassantFile, 0);
}

TEST(Fen, RefusesMalformedTexts) {
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",           // seven ranks
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine squares
        "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // unknown letter
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",  // side
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",  // castling
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1", // en passant rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1", // no pawn passed
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",  // clock
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",    // no black king
        "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",                            // two white kings
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                            // pawn on the last rank
        "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",                           // side not to move in check
        "6nk/6nn/8/8/QQQQQQ2/QQQQQQ2/8/K7 w - - 0 1", // more queens than eight pawns can become
    };
    for (const char* text : bad) {
        const FenResult fen = readFen(text);
        EXPECT_FALSE(fen.position) << text;
        EXPECT_EQ(fen.error.rfind("Invalid FEN: ", 0), 0u) << text;
    }
}

} // namespace
} // namespace zrk
