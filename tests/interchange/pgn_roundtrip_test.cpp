#include <gtest/gtest.h>

#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "interchange/random_pgn_games.h"
#include "platform/cp1252.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;

void expectImportedAsPlayed(const testing::RandomPgnGame& game, const std::string& text,
                            unsigned seed) {
    FakeUi ui;
    Session session(ui);
    const ImportResult result = importGameText(session, text);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + text);
    EXPECT_TRUE(ui.messages().empty()) << ui.messages().front();
    EXPECT_TRUE(result.stopMessage.empty());

    const auto line = testing::gameLineNodes(session);
    ASSERT_EQ(line.size(), game.longMoves.size());
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i]->longMove, game.longMoves[i]) << "ply " << i + 1;
        EXPECT_EQ(line[i]->shortMove, game.shortMoves[i]) << "ply " << i + 1;
        EXPECT_EQ(line[i]->comment, game.comments[i]) << "ply " << i + 1;
    }
    const GameHeader& h = session.header;
    EXPECT_EQ(h.white, game.white);
    EXPECT_EQ(h.black, game.black);
    EXPECT_EQ(h.tournament, game.event + "  " + game.site + "  " + game.round + "  ");
    EXPECT_EQ(h.startDate, game.date);
    EXPECT_EQ(h.result, game.result);
}

TEST(PgnRoundTrip, RandomLegalGamesComeBackWhole) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        const testing::RandomPgnGame game = testing::randomPgnGame(rng, 40 + seed % 120);
        expectImportedAsPlayed(game, game.text, seed);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(PgnRoundTrip, TheSameGamesAsUtf8) {
    for (unsigned seed = 1000; seed < 1050; ++seed) {
        std::mt19937 rng(seed);
        const testing::RandomPgnGame game = testing::randomPgnGame(rng, 80);
        const std::string utf8 = cp1252ToUtf8(game.text);
        expectImportedAsPlayed(game, utf8, seed);
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
} // namespace zrk
