/*
 * Plays a game in a fixture session, writes it as PGN text, imports that text into a second
 * session and compares the two. gameLine flattens each tree into its Game moves with their
 * comments, so the trees are compared by content and not by node. The trip is made once without a
 * result and once for a White win, with the same moves both times.
 */
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/text_delivery.h"

namespace zrk {
namespace {

using testing::ExportFixture;

// The Game line as long texts with comments, for comparing two games.
std::vector<std::string> gameLine(const GameTree& tree) {
    std::vector<std::string> moves;
    for (const GameNode* n = GameTree::gameChild(tree.startNode); n; n = GameTree::gameChild(n))
        moves.push_back(n->longMove + (n->comment.empty() ? "" : " {" + n->comment + "}"));
    return moves;
}

struct PgnExportRoundTrip : ExportFixture {};

// The PGN layout reads back as the same game: moves, comments, players and result, with and
// without a result.
TEST_F(PgnExportRoundTrip, ImportReadsTheExportBack) {
    session.header.tournament = "Club cup";
    session.header.white = "Smith";
    session.header.black = "Jones";
    session.setLanguage(Language::French);
    // Eleven plies, among them an en passant capture, a capturing promotion and a check, so the
    // trip covers these forms; movesImported must give the same number.
    playAll({"e4", "d5", "e5", "f5", "exf6e.p.", "Nc6", "fxg7", "Nf6", "gxh8=Q", "Bg4", "Qxf8+"});
    GameNode* e4 = GameTree::gameChild(start());
    e4->comment = "best by test";
    GameTree::gameChild(e4)->comment = "the Scandinavian";

    for (GameResult result : {GameResult::Unknown, GameResult::WhiteWin}) {
        session.header.result = result;
        GameTextOptions options;
        options.pgnStyle = true;
        options.withComments = true;
        const std::string text =
            clipboardText(gameTextLines(session, TextMode::MovesNewlines, options));

        testing::FakeUi otherUi;
        Session other(otherUi);
        const ImportResult imported = importGameText(other, text);
        EXPECT_TRUE(imported.stopMessage.empty()) << imported.stopMessage;
        EXPECT_EQ(imported.movesImported, 11);
        EXPECT_EQ(gameLine(other.tree), gameLine(session.tree));
        EXPECT_EQ(other.header.white, "Smith");
        EXPECT_EQ(other.header.black, "Jones");
        EXPECT_EQ(other.header.result, result);
    }
}

} // namespace
} // namespace zrk
