// What a PGN game brings is kept: its tags in their order, whole comments, set-ups and movetext
// as they come; and the whole tree goes through the tree layout and back to the same game file,
// byte for byte.
#include <gtest/gtest.h>

#include <random>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/text_delivery.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/pgn_tags.h"

namespace zrk {
namespace {

using testing::FakeUi;

// The tree in ring order: each node's id, move, Game mark, comment and dates, then its children.
std::string treeText(const GameNode* node) {
    std::string text = std::to_string(node->id) + node->longMove + (node->isGame ? " G" : " V") +
                       " {" + node->comment + "} " + node->received + "|" + node->sent + "|" +
                       std::to_string(node->daysTaken) + " [";
    if (const GameNode* first = node->firstChild) {
        const GameNode* child = first;
        do {
            text += treeText(child);
            child = child->nextSibling;
        } while (child && child != first);
    }
    return text + "]";
}

ImportResult importText(Session& session, const std::string& text) {
    ImportOptions options;
    options.variations = true;
    options.lineComments = true;
    return importGameText(session, text, options);
}

// The game written to its file and read back, as a save and a later open do.
void throughTheFile(Session& from, Session& into) {
    into.tree.fileName = "game.zrk";
    ASSERT_TRUE(restoreGameFromBytes(into, gameFileText(from), false));
}

std::string treeLayout(const Session& session) {
    return clipboardText(pgnTreeLines(session));
}

// The tag section of a PGN text: its tag lines up to the first empty line.
std::string tagSection(const std::string& text) {
    return text.substr(0, text.find("\r\n\r\n"));
}

struct KeepCase {
    const char* name;
    std::string pgn;
    std::vector<std::string> tagsOut;  // the standard and other tags, in order, as written back
    std::vector<std::string> movesOut; // texts the movetext written back holds
    std::vector<std::string> notes;
};

class PgnKeep : public ::testing::TestWithParam<KeepCase> {};

// Each snippet is imported, saved and read back, and written as PGN: its tags come out as they
// went in, in their order, its comments whole; importing that PGN gives the same tree and tags.
TEST_P(PgnKeep, SnippetThroughTheGameFileAndBack) {
    const KeepCase& c = GetParam();
    FakeUi ui;
    Session first(ui);
    const ImportResult result = importText(first, c.pgn);
    EXPECT_EQ(result.stopMessage, "");
    EXPECT_EQ(result.notes, c.notes);

    FakeUi fileUi;
    Session saved(fileUi);
    throughTheFile(first, saved);
    EXPECT_EQ(treeText(saved.tree.startNode), treeText(first.tree.startNode));
    const std::string out = treeLayout(saved);
    std::string expectedTags;
    for (const std::string& tag : c.tagsOut)
        expectedTags += (expectedTags.empty() ? "" : "\r\n") + tag;
    EXPECT_EQ(tagSection(out).substr(0, expectedTags.size()), expectedTags) << out;
    for (const std::string& moves : c.movesOut)
        EXPECT_NE(out.find(moves), std::string::npos) << moves << "\n" << out;
    const std::string plain = clipboardText(pgnTagLines(saved));
    EXPECT_EQ(plain.substr(0, expectedTags.size()), expectedTags) << plain;

    FakeUi againUi;
    Session again(againUi);
    EXPECT_EQ(importText(again, out).stopMessage, "") << out;
    EXPECT_EQ(treeText(again.tree.startNode), treeText(saved.tree.startNode)) << out;
    EXPECT_EQ(again.header.tags, saved.header.tags);
    EXPECT_EQ(again.header.tournament, first.header.tournament);
    EXPECT_EQ(again.header.comment, saved.header.comment);
    EXPECT_EQ(gameFileText(again), gameFileText(saved)) << out;
}

const std::string kStudy =
    "[Event \"Forks: Lesson 3\"]\n[Site \"https://example.org/study/abc\"]\n"
    "[Date \"2024.01.02\"]\n[Round \"?\"]\n[White \"Knight, Anna\"]\n[Black \"?\"]\n"
    "[Result \"*\"]\n[ECO \"C44\"]\n[Annotator \"coach\"]\n[UTCTime \"10:00:00\"]\n"
    "[Variant \"Standard\"]\n[SetUp \"1\"]\n"
    "[FEN \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 0\"]\n\n"
    "{The knight on c6 is loose.} 1. Bb5 {[%clk 0:10:00] [%cal Gb5c6,Rc6e5] Pins the knight.}"
    " {[%eval 0.35] a second comment} a6 (1... Nf6 {[%csl Ge4]} 2. O-O) 2. Ba4 Nf6"
    " {White to move: castle.} *\n";

INSTANTIATE_TEST_SUITE_P(
    Snippets, PgnKeep,
    ::testing::Values(
        KeepCase{"StudyWithCommandsCommentsAndAFenOfMoveZero",
                 kStudy,
                 {"[Event \"Forks: Lesson 3\"]", "[Site \"https://example.org/study/abc\"]",
                  "[Date \"2024.01.02\"]", "[Round \"?\"]", "[White \"Knight, Anna\"]",
                  "[Black \"?\"]", "[Result \"*\"]", "[ECO \"C44\"]", "[Annotator \"coach\"]",
                  "[UTCTime \"10:00:00\"]", "[Variant \"Standard\"]", "[SetUp \"1\"]",
                  "[FEN \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 0\"]"},
                 {"{The knight on c6 is loose.} 1.Bb5",
                  "{[%clk 0:10:00] [%cal Gb5c6,Rc6e5] Pins the knight. [%eval 0.35] a second "
                  "comment}",
                  "(1...Nf6 {[%csl Ge4]} 2.O-O)", "Nf6 {White to move: castle.} *"},
                 {}},
        KeepCase{"QuotesInTagValues",
                 "[Event \"The \\\"Big\\\" Open\"]\n[White \"O'Neil \\\\ Co\"]\n[Opening "
                 "\"\\\"Fried\\\" "
                 "Liver\"]\n\n1. e4 e5 *",
                 {"[Event \"The \\\"Big\\\" Open\"]", "[White \"O'Neil \\\\ Co\"]",
                  "[Opening \"\\\"Fried\\\" Liver\"]"},
                 {"1.e4 e5 *"},
                 {}},
        KeepCase{"FenWithoutItsCounters",
                 "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - -\"]\n\n1. e4 Kd7 *",
                 {"[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - -\"]"},
                 {"1.e4 Kd7 *"},
                 {"The FEN has no halfmove clock: taken as 0",
                  "The FEN has no move number: taken as 1"}},
        KeepCase{"FenCountersThatAreNoNumbers",
                 "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - x -\"]\n\n1... Kd7 2. e4 *",
                 {"[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - x -\"]"},
                 {"1...Kd7 2.e4 *"},
                 {"The FEN's halfmove clock 'x' is no number: taken as 0",
                  "The FEN's move number '-' is no number: taken as 1"}},
        KeepCase{"MovetextWithoutNumbersAndACommentBeforeTheResult",
                 "[Event \"Casual\"]\n[Result \"1-0\"]\n\nNf3 Nf6 Ng1 {back home} 1-0",
                 {"[Event \"Casual\"]", "[Result \"1-0\"]"},
                 {"1.Nf3 Nf6 2.Ng1 {back home} 1-0"},
                 {}},
        KeepCase{"LongTagsAndCommentsAreKeptWhole",
                 "[White \"" + std::string(40, 'w') + "\"]\n[Event \"" + std::string(70, 'e') +
                     "\"]\n\n1. e4 {" + std::string(3990, 'c') + "} {and more} *",
                 {"[White \"" + std::string(40, 'w') + "\"]",
                  "[Event \"" + std::string(70, 'e') + "\"]"},
                 {"{" + std::string(3990, 'c') + " and more}"},
                 {"The White tag is longer than its field's 24 characters: the field holds the "
                  "first 24, the tag is kept whole",
                  "Event, Site and Round make more than the tournament's 64 characters: the field "
                  "holds the first ones, the tags are kept whole"}}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

// An edit in the Game details wins over the tag it came from; the other tags stay as they came.
TEST(PgnKeepTags, AnEditWinsOverItsTagAndTheCommentDoesNotGrow) {
    FakeUi ui;
    Session session(ui);
    importText(session, kStudy);
    EXPECT_EQ(session.header.tournament, "Forks: Lesson 3  https://example.org/study/abc  ");
    EXPECT_EQ(session.header.comment, "");
    session.header.white = "Smith";
    session.header.tournament = "Club";
    session.header.comment = "my notes";
    const std::string once = clipboardText(pgnTagLines(session));
    EXPECT_NE(
        once.find("[Event \"Club\"]\r\n[Site \"?\"]\r\n[Date \"2024.01.02\"]\r\n[Round \"?\"]\r\n"
                  "[White \"Smith\"]\r\n[Black \"?\"]\r\n[Result \"*\"]\r\n[ECO \"C44\"]"),
        std::string::npos)
        << once;
    // The game comment is the game's own, whatever the tags: imports of exports leave it alone.
    std::string text = treeLayout(session);
    for (int round = 0; round < 3; ++round) {
        FakeUi otherUi;
        Session other(otherUi);
        importText(other, text);
        EXPECT_EQ(other.header.comment, "my notes");
        EXPECT_EQ(other.header.tournament, "Club  ");
        EXPECT_EQ(other.header.white, "Smith");
        text = treeLayout(other);
    }
    EXPECT_EQ(tagSection(text), tagSection(treeLayout(session)));
}

// --- the tree layout, byte for byte ---

std::string randomWords(std::mt19937& rng, int maxLength) {
    static const std::string kChars =
        "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 .,:-+!?()'\"\\/%[]";
    std::string text;
    for (int i = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLength)); i > 0; --i)
        text += kChars[rng() % kChars.size()];
    return text;
}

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

// A random game as the program makes them: a Game line with Variations off it at any depth,
// the Game line re-marked through a Variation now and then (its Game move is then not the first
// child), a Game line cut short so that its Variations go on past it, comments up to the
// limit, dates, every header field, display letters, and a set-up start.
void makeRandomGame(Session& session, std::mt19937& rng, unsigned seed) {
    Session::ModeScope modes(session, {.quiet = true, .replay = true});
    if (seed % 4 == 1) testing::startFromFen(session, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 23");
    std::vector<GameNode*> line = playRandomLine(session, rng, 12);
    for (int v = 0; v < 6 && !line.empty(); ++v) {
        GameNode* at = line[rng() % line.size()];
        session.goToNode(at->parent, false);
        const std::vector<GameNode*> variation =
            playRandomLine(session, rng, 1 + static_cast<int>(rng() % 5));
        if (!variation.empty() && rng() % 3 == 0) {
            session.goToNode(variation.back(), false);
            session.markGameToHere();
        }
    }
    if (seed % 3 == 0 && !line.empty()) {
        session.goToNode(line[line.size() / 2], false);
        session.gameToVariation();
    }
    GameTree::walkSubtree(session.tree.startNode, [&](GameNode* node, int) {
        if (rng() % 3 == 0) node->comment = randomWords(rng, rng() % 5 == 0 ? 4000 : 60);
        while (!node->comment.empty() && node->comment.back() == ' ') node->comment.pop_back();
        if (node == session.tree.startNode || rng() % 3 != 0) return;
        node->received = randomWords(rng, 15);
        node->sent = rng() % 2 ? randomWords(rng, 15) : "";
        node->daysTaken = static_cast<std::int16_t>(static_cast<int>(rng() % 40) - 1);
    });
    modes.end();
    const std::vector<const GameNode*> game = testing::gameLineNodes(session);
    session.goToNode(game.empty() ? session.tree.startNode : const_cast<GameNode*>(game.back()),
                     false);
    session.computeLegalMoves();
    GameHeader& h = session.header;
    h.white = seed % 2 ? "Smith, J." : "";
    h.black = "Jones \"JJ\"";
    h.tournament = seed % 5 == 0 ? "?" : "ICCF  WS/M/123";
    h.startDate = "1999.01.05";
    h.adjudicationDate = seed % 2 ? "?" : "2001.12.31";
    h.myReference = seed % 3 ? "ref " + std::to_string(seed) : "";
    h.comment = seed % 4 ? randomWords(rng, seed % 7 == 0 ? 4000 : 200) : "";
    while (!h.comment.empty() && h.comment.back() == ' ') h.comment.pop_back();
    h.result = static_cast<GameResult>(seed % 4);
    h.iPlayed = static_cast<SidePlayed>(seed % 3);
    h.excludedFromLibrary = seed % 2 == 0;
    session.setLanguage(static_cast<Language>(seed % 4));
    session.setInternational(seed % 3 == 0);
    session.setOrientation(static_cast<ViewOrientation>(seed % 4));
}

TEST(PgnTreeBytes, ExportThenImportGivesTheSameGameFile) {
    // The kinds of game the table must have met.
    int pastTheGameLine = 0, gameMoveNotFirst = 0, setUp = 0, longGameComment = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        FakeUi ui;
        Session made(ui);
        makeRandomGame(made, rng, seed);
        FakeUi fileUi;
        Session saved(fileUi);
        throughTheFile(made, saved);
        const std::string bytes = gameFileText(saved);
        const std::string text = treeLayout(saved);

        FakeUi otherUi;
        Session other(otherUi);
        const ImportResult result = importText(other, text);
        EXPECT_EQ(result.stopMessage, "") << text;
        EXPECT_EQ(gameFileText(other), bytes) << text;
        if (::testing::Test::HasFailure()) return;
        pastTheGameLine += text.find("[%zrkvariation]") != std::string::npos;
        gameMoveNotFirst += text.find("*", text.find("[ZrkIds")) < text.find("\r\n\r\n");
        setUp += text.find("[SetUp \"1\"]") != std::string::npos;
        longGameComment += bytes.find("\r\nG\x1C") != std::string::npos;
    }
    EXPECT_GT(pastTheGameLine, 0);
    EXPECT_GT(gameMoveNotFirst, 0);
    EXPECT_GT(setUp, 0);
    EXPECT_GT(longGameComment, 0);
}

// A game imported with tags of its own keeps them through the tree layout too, as do its edits.
TEST(PgnTreeBytes, AGameWithItsTagsAndEditsComesBackByteForByte) {
    FakeUi ui;
    Session imported(ui);
    importText(imported, kStudy);
    imported.header.black = "Edited";
    imported.header.iPlayed = SidePlayed::Black;
    FakeUi fileUi;
    Session saved(fileUi);
    throughTheFile(imported, saved);
    const std::string bytes = gameFileText(saved);
    ASSERT_NE(bytes.find("T\x1C"
                         "Black\x1C"
                         "Edited\r\n"),
              std::string::npos)
        << bytes;

    FakeUi otherUi;
    Session other(otherUi);
    const std::string text = treeLayout(saved);
    EXPECT_EQ(importText(other, text).stopMessage, "");
    EXPECT_EQ(gameFileText(other), bytes) << text;
}

// Moves that go on past the last Game move are written on the main line after a marker comment
// and come back as Variation moves; a reader that knows no marker sees a comment.
TEST(PgnTreeBytes, AVariationPastTheLastGameMoveComesBackAsAVariation) {
    FakeUi ui;
    Session session(ui);
    importText(session, "1. e4 e5 2. Nf3 {best} Nc6 *");
    session.goToNode(const_cast<GameNode*>(testing::gameLineNodes(session)[1]), false);
    session.gameToVariation();
    const std::string text = treeLayout(session);
    EXPECT_NE(text.find("1.e4 e5 {[%zrkvariation]} 2.Nf3 {best} 2...Nc6 *"), std::string::npos)
        << text;
    FakeUi otherUi;
    Session other(otherUi);
    EXPECT_EQ(importText(other, text).movesImported, 2);
    EXPECT_EQ(testing::gameLineText(other), "e4 e5");
    EXPECT_EQ(GameTree::subtreeSize(other.tree.startNode), 5);
    EXPECT_EQ(testing::gameLineNodes(other)[1]->comment, "");
    EXPECT_EQ(testing::gameLineNodes(other)[1]->firstChild->comment, "best");
}

} // namespace
} // namespace zrk
