// Games written as PGN and read back: from set-up positions with the PGN layout, and whole trees
// with their variations, comments and dates with the pgn-tree layout and the import of
// variations.
#include <gtest/gtest.h>

#include <random>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/text_delivery.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;

std::string randomWords(std::mt19937& rng, int maxLength) {
    static const std::string kChars = "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 .,:-+!?()'\"\\/";
    std::string text;
    for (int i = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLength)); i > 0; --i)
        text += kChars[rng() % kChars.size()];
    return text;
}

// Plays random moves from the current node; returns the nodes played.
std::vector<GameNode*> playRandomLine(Session& session, std::mt19937& rng, int length) {
    std::vector<GameNode*> played;
    for (int i = 0; i < length; ++i) {
        session.computeLegalMoves();
        if (session.ensureLegalMoves().empty()) break;
        GameNode* node = session.playEntry(
            session.ensureLegalMoves()[rng() % session.ensureLegalMoves().size()]);
        if (!node) break;
        played.push_back(node);
    }
    return played;
}

// The tree in ring order: each node's move, Game mark, comment and dates, then its children.
std::string treeText(const GameNode* node) {
    std::string text = node->longMove + (node->isGame ? " G" : " V") + " {" + node->comment + "} " +
                       node->received + "|" + node->sent + "|" + std::to_string(node->daysTaken) +
                       " [";
    if (const GameNode* first = node->firstChild) {
        const GameNode* child = first;
        do {
            text += treeText(child);
            child = child->nextSibling;
        } while (child && child != first);
    }
    return text + "]";
}

TEST(PgnSetUpRoundTrip, TheStartPositionAndTheMovesComeBack) {
    const char* const starts[] = {
        "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    unsigned seed = 700;
    for (const char* fen : starts)
        for (int game = 0; game < 10; ++game, ++seed) {
            SCOPED_TRACE(std::string(fen) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            FakeUi ui;
            Session session(ui);
            ASSERT_TRUE(testing::startFromFen(session, fen));
            {
                Session::ModeScope modes(session, {.quiet = true, .replay = true});
                playRandomLine(session, rng, 30);
            }
            GameTextOptions options;
            options.pgnStyle = true;
            const std::string text =
                clipboardText(gameTextLines(session, TextMode::MovesNewlines, options));
            ASSERT_NE(text.find("[SetUp \"1\"]\r\n[FEN \""), std::string::npos) << text;

            FakeUi otherUi;
            Session other(otherUi);
            const ImportResult result = importGameText(other, text);
            EXPECT_EQ(result.stopMessage, "") << text;
            EXPECT_TRUE(other.tree.setUpStart);
            EXPECT_EQ(other.tree.startBoard, session.tree.startBoard);
            EXPECT_EQ(other.tree.whiteStarts, session.tree.whiteStarts);
            EXPECT_EQ(other.tree.startNode->startFlags, session.tree.startNode->startFlags);
            EXPECT_EQ(other.tree.startEnPassantFile, session.tree.startEnPassantFile);
            EXPECT_EQ(treeText(other.tree.startNode), treeText(session.tree.startNode)) << text;
            if (::testing::Test::HasFailure()) return;
        }
}

// A set-up start keeps its own move number: Black to move at move 23 is written "23..." in both
// PGN layouts, the FEN tag says 23, and the text reads back to the same numbers.
TEST(PgnSetUpRoundTrip, TheStartsMoveNumberComesBackInBothLayouts) {
    const std::string fenTag = "[FEN \"8/5k2/8/8/8/8/5K2/4R3 b - - 0 23\"]";
    const std::string game =
        "[SetUp \"1\"]\n" + fenTag + "\n\n23... Kg6 24. Re6+ (24. Kg3 Kf5) 24... Kf5 25. Rd6 *\n";
    ImportOptions options;
    options.variations = true;
    FakeUi ui;
    Session session(ui);
    ASSERT_EQ(importGameText(session, game, options).stopMessage, "");
    EXPECT_EQ(session.tree.firstMoveNumber, 23);

    GameTextOptions pgn;
    pgn.pgnStyle = true;
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string moves;
    } layouts[] = {
        {"pgn", gameTextLines(session, TextMode::MovesNewlines, pgn),
         "23... Kg6 24.Re6+ Kf5 25.Rd6"},
        {"pgn-tree", pgnTreeLines(session), "23...Kg6 24.Re6+ (24.Kg3 Kf5) 24...Kf5 25.Rd6 *"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string text = clipboardText(layout.lines);
        EXPECT_NE(text.find(fenTag + "\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find(layout.moves), std::string::npos) << text;

        FakeUi otherUi;
        Session other(otherUi);
        const ImportResult again = importGameText(other, text, options);
        EXPECT_EQ(again.stopMessage, "") << text;
        EXPECT_EQ(again.movesImported, 4);
        EXPECT_EQ(other.tree.firstMoveNumber, 23);
        EXPECT_FALSE(other.tree.whiteStarts);
        EXPECT_EQ(clipboardText(pgnTreeLines(other)).find(layouts[1].moves) != std::string::npos,
                  layout.name == std::string("pgn-tree"));
    }
}

// A random tree: a Game line, variations off it and variations inside those, four deep, with
// comments and correspondence dates on random moves.
void growVariations(Session& session, std::mt19937& rng, const std::vector<GameNode*>& line,
                    int depth) {
    if (depth > 4) return;
    for (GameNode* node : line) {
        if (rng() % 3 != 0) continue;
        session.goToNode(node->parent, false);
        const std::vector<GameNode*> variation =
            playRandomLine(session, rng, 1 + static_cast<int>(rng() % 4));
        growVariations(session, rng, variation, depth + 1);
    }
}

TEST(PgnTreeRoundTrip, RandomTreesFourVariationsDeepComeBackWhole) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        FakeUi ui;
        Session session(ui);
        Session::ModeScope modes(session, {.quiet = true, .replay = true});
        const std::vector<GameNode*> gameLine = playRandomLine(session, rng, 14);
        growVariations(session, rng, gameLine, 1);
        GameTree::walkSubtree(session.tree.startNode, [&](GameNode* node, int) {
            if (rng() % 3 == 0) node->comment = randomWords(rng, 60);
            if (node == session.tree.startNode || rng() % 3 != 0) return;
            node->received = randomWords(rng, 12);
            node->sent = rng() % 2 ? randomWords(rng, 12) : "";
            node->daysTaken = static_cast<std::int16_t>(static_cast<int>(rng() % 40) - 1);
        });
        modes.end();
        // As after any import, a mate or stalemate at the end of the Game line is marked in
        // an empty comment.
        session.goToNode(testing::gameLineNodes(session).empty()
                             ? session.tree.startNode
                             : const_cast<GameNode*>(testing::gameLineNodes(session).back()),
                         false);
        session.computeLegalMoves();
        session.header.result = GameResult::Draw;
        const std::string text = clipboardText(pgnTreeLines(session));

        FakeUi otherUi;
        Session other(otherUi);
        ImportOptions options;
        options.variations = true;
        const ImportResult result = importGameText(other, text, options);
        EXPECT_EQ(result.stopMessage, "") << text;
        EXPECT_EQ(result.movesImported, static_cast<int>(testing::gameLineNodes(session).size()));
        EXPECT_EQ(treeText(other.tree.startNode), treeText(session.tree.startNode)) << text;
        EXPECT_EQ(other.header.result, GameResult::Draw);
        if (::testing::Test::HasFailure()) return;
    }
}

// A variation that repeats the Game move it stands beside runs on below that move, but its moves
// stay Variations: the Game line is 1. e4 c5, whatever the variation holds.
TEST(PgnTreeRoundTrip, AVariationRepeatingTheGameMoveMakesNoGameMoves) {
    FakeUi ui;
    Session session(ui);
    ImportOptions options;
    options.variations = true;
    const ImportResult result =
        importGameText(session, "1. e4 (1. e4 e5 2. Nf3) 1... c5 *", options);
    EXPECT_EQ(result.stopMessage, "");
    EXPECT_EQ(result.movesImported, 2);
    const std::vector<const GameNode*> line = testing::gameLineNodes(session);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1]->longMove, " c7-c5");
    EXPECT_EQ(GameTree::subtreeSize(session.tree.startNode), 5);
}

// Without the option the variations stay comment text of the move before them, whole.
TEST(PgnTreeRoundTrip, WithoutTheOptionVariationsAreComments) {
    FakeUi ui;
    Session session(ui);
    const ImportResult result =
        importGameText(session, "1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4) 1... e5 *");
    EXPECT_EQ(result.movesImported, 2);
    EXPECT_EQ(GameTree::subtreeSize(session.tree.startNode), 3);
    EXPECT_EQ(GameTree::gameChild(session.tree.startNode)->comment,
              "1. d4 d5 (1... Nf6 2. c4) 2. c4");
}

} // namespace
} // namespace zrk
