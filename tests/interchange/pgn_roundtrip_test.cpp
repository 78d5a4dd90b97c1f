/*
 * Each game comes from a generator seeded with a known number, which gives both the PGN text and a
 * record of the moves, comments and tags in it. The text is imported into a fresh session, and one
 * shared helper compares the session with that record. The tests differ in what they feed the
 * helper: games from the usual start, games from FEN positions, and the same kind of text
 * converted to UTF-8.
 */
#include <gtest/gtest.h>

#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "interchange/random_pgn_games.h"
#include "platform/cp1252.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;

// With an empty startFen the session keeps its own start position. An ASSERT in here leaves only
// this function, so callers must look at HasFailure themselves.
void expectImportedAsPlayed(const testing::RandomPgnGame& game, const std::string& text,
                            unsigned seed, const std::string& startFen = "") {
    FakeUi ui;
    Session session(ui);
    if (!startFen.empty()) {
        ASSERT_TRUE(testing::startFromFen(session, startFen));
    }
    const ImportResult result = importGameText(session, text);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + text);
    // The streamed front() is evaluated only when the check fails, so it is never called on an
    // empty list.
    EXPECT_TRUE(ui.messages().empty()) << ui.messages().front();
    EXPECT_TRUE(result.stopMessage.empty());

    const auto line = testing::gameLineNodes(session);
    // Must stop here on a mismatch, since the loop below indexes the game's lists by the session's
    // line.
    ASSERT_EQ(line.size(), game.longMoves.size());
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i]->longMove, game.longMoves[i]) << "ply " << i + 1;
        EXPECT_EQ(line[i]->shortMove, game.shortMoves[i]) << "ply " << i + 1;
        // The game's texts are Windows-1252; the program keeps them in UTF-8.
        EXPECT_EQ(line[i]->comment, cp1252ToUtf8(game.comments[i])) << "ply " << i + 1;
    }
    const GameHeader& h = session.header;
    EXPECT_EQ(h.white, cp1252ToUtf8(game.white));
    EXPECT_EQ(h.black, cp1252ToUtf8(game.black));
    // Two blanks follow each part, the last one too: "Linares", "Spain" and "12" give "Linares
    // Spain  12  ".
    EXPECT_EQ(h.tournament, cp1252ToUtf8(game.event + "  " + game.site + "  " + game.round + "  "));
    EXPECT_EQ(h.startDate, cp1252ToUtf8(game.date));
    EXPECT_EQ(h.result, game.result);
}

TEST(PgnRoundTrip, RandomLegalGamesComeBackWhole) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        // The second argument runs from 40 to 159: seed 119 gives 159 and seed 120 starts again at
        // 40.
        const testing::RandomPgnGame game = testing::randomPgnGame(rng, 40 + seed % 120);
        expectImportedAsPlayed(game, game.text, seed);
        if (::testing::Test::HasFailure()) return;
    }
}

// Set-up positions crowded with pins, discovered checks, castling, en passant and promotions,
// where the importer's shortcuts (moves found by piece and square, pins and checks read from the
// lines) have the most to get wrong.
TEST(PgnRoundTrip, RandomGamesFromSetUpPositions) {
    const char* const starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    // The seed runs on across the positions, 5000 to 5039 for the first and up to 5199 for the
    // last, so a reported seed also tells the position.
    unsigned seed = 5000;
    for (const char* fen : starts)
        for (int game = 0; game < 40; ++game, ++seed) {
            std::mt19937 rng(seed);
            const testing::RandomPgnGame played = testing::randomPgnGame(rng, 60, true, true, fen);
            expectImportedAsPlayed(played, played.text, seed, fen);
            if (::testing::Test::HasFailure()) return;
        }
}

TEST(PgnRoundTrip, TheSameGamesAsUtf8) {
    for (unsigned seed = 1000; seed < 1050; ++seed) {
        std::mt19937 rng(seed);
        const testing::RandomPgnGame game = testing::randomPgnGame(rng, 80);
        // Only the text is converted. The game itself must stay Windows-1252, because the helper
        // converts its fields and would otherwise encode them twice.
        const std::string utf8 = cp1252ToUtf8(game.text);
        expectImportedAsPlayed(game, utf8, seed);
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
} // namespace zrk
