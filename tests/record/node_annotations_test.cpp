/*
 * Checks the numeric annotation codes of game nodes at each stage: the list in memory, its
 * symbols, the game file, compression, merging and the latest-moves display. In a file, the letter
 * A at the end of the second line announces extension lines after the node lines, and each N line
 * gives a node id and that node's codes. The fixture tests work on one session: they load or play
 * a game, read or change the nags of its nodes, then compare the written text. Code order matters
 * throughout, so the expected lists are in the order of adding.
 */
#include "record/node_annotations.h"

#include <gtest/gtest.h>

#include "record/compression.h"
#include "record/game_file_fixture.h"
#include "record/merge.h"
#include "record/nag_symbols.h"
#include "record/tree_notation.h"

namespace zrk {
namespace {

using testing::GameFileFixture;
using testing::twoMoveGame;

// Copies the codes into a vector, so that one comparison checks values, order and count together.
std::vector<int> codesOf(const NagList& nags) {
    return {nags.begin(), nags.end()};
}

TEST(NagList, KeepsOrderHoldsEachCodeOnceAndGrowsPastItsInlineRoom) {
    NagList nags;
    EXPECT_TRUE(nags.add(14));
    EXPECT_TRUE(nags.add(1));
    EXPECT_FALSE(nags.add(14));
    EXPECT_FALSE(nags.add(0));
    EXPECT_FALSE(nags.add(256));
    EXPECT_EQ(codesOf(nags), (std::vector<int>{14, 1}));
    // Ten new codes, 20 to 29, join the two already held: 12 entries, with 29 at index 11.
    for (int code = 20; code < 30; ++code) nags.add(code);
    ASSERT_EQ(nags.size(), 12u);
    EXPECT_EQ(nags[11], 29);
    NagList copy = nags;
    EXPECT_TRUE(copy == nags);
    // Removal closes the gap and keeps the order: 14, 1, 20 becomes 14, 20. A code that is absent
    // gives false.
    EXPECT_TRUE(copy.remove(1));
    EXPECT_FALSE(copy.remove(1));
    EXPECT_EQ(copy.size(), 11u);
    EXPECT_EQ(copy[0], 14);
    EXPECT_EQ(copy[1], 20);
    EXPECT_EQ(nags.size(), 12u); // the copy has storage of its own
    // Offers the whole valid range to a list that already holds 12 of its codes. The repeats are
    // refused, so the size ends at 255, the most a list can hold.
    for (int code = 1; code <= 255; ++code) nags.add(code);
    EXPECT_EQ(nags.size(), 255u);
}

TEST(NagSymbols, MoveGlyphsAndAssessmentsAndTheirLayoutTexts) {
    struct Row {
        int code;
        std::string_view symbol; // UTF-8
        std::string layout;      // UTF-8, as the text layouts write it
    };
    const Row rows[] = {
        {1, "!", "!"},
        {2, "?", "?"},
        {3, "!!", "!!"},
        {4, "??", "??"},
        {5, "!?", "!?"},
        {6, "?!", "?!"},
        {10, "=", "="},
        {13, "\u221E", "\u221E"},
        {14, "\u2A72", "\u2A72"},
        {16, "\u00B1", "\u00B1"},
        {17, "\u2213", "\u2213"},
        {18, "+-", "+-"},
        {19, "-+", "-+"},
        {146, "N", "$146"},
        {9, "", "$9"},
        {255, "", "$255"},
    };
    // Each row is checked in both directions, so no two codes may share a layout text. A code
    // without a symbol is written as a dollar sign and its number, and so is 146, although it has
    // one.
    for (const Row& row : rows) {
        EXPECT_EQ(nagSymbol(row.code), row.symbol) << row.code;
        EXPECT_EQ(nagLayoutText(row.code), row.layout) << row.code;
        EXPECT_EQ(nagCodeOfLayoutText(row.layout), row.code) << row.code;
    }
    // The importer's movetext is Windows-1252: "\xB1" is the same "±".
    EXPECT_EQ(nagCodeOfLayoutText("\xB1"), 16);
    NagList nags;
    EXPECT_EQ(nagsAfterMove(nags), "");
    nags.add(1);
    nags.add(16);
    nags.add(5);
    // The result is joined straight to the move text, so a leading move glyph such as "!" has no
    // space before it.
    EXPECT_EQ(nagsAfterMove(nags), "! \u00B1 !?");
    NagList assessed;
    assessed.add(14);
    assessed.add(2);
    // Here an assessment comes first, and a space keeps it apart from the move.
    EXPECT_EQ(nagsAfterMove(assessed), " \u2A72 ?");
}

// 1. e4 e5 with "!" and "slight advantage for White" on e4 and "?" on the start node.
std::string annotatedTwoMoveGame() {
    std::string text = twoMoveGame();
    // Adds the letter that makes a load read the N lines. The text must contain the searched part,
    // as replace throws when find returns npos.
    text.replace(text.find("3 LEW*"), 6, "3 LEW*A");
    // The literals are split after \x1C because a hex escape takes in every hex digit that
    // follows: "\x1C2" would be one escape. Node 2 is e4 and node 1 the start node.
    return text +
           "N\x1C"
           "2\x1C"
           "1 14\r\n" +
           "N\x1C"
           "1\x1C"
           "2\r\n";
}

TEST_F(GameFileFixture, AnnotationsRoundTripInExtensionLines) {
    write("a.zrk", annotatedTwoMoveGame());
    ASSERT_TRUE(load("a.zrk"));
    const GameNode* start = session.tree.startNode;
    const GameNode* e4 = start->firstChild;
    EXPECT_EQ(codesOf(start->nags), (std::vector<int>{2}));
    EXPECT_EQ(codesOf(e4->nags), (std::vector<int>{1, 14}));
    EXPECT_TRUE(e4->firstChild->nags.empty());
    // Written back in node-line order: e5 (none), e4, the start node.
    EXPECT_EQ(gameFileText(session), annotatedTwoMoveGame());
    // Without annotations the game is written as ever, with no letter and no extension line.
    session.tree.startNode->nags.clear();
    session.tree.startNode->firstChild->nags.clear();
    EXPECT_EQ(gameFileText(session), twoMoveGame());
}

TEST_F(GameFileFixture, OtherExtensionLinesPassAndDamagedAnnotationLinesAreRefused) {
    std::string withOthers = annotatedTwoMoveGame();
    // Lines with other letters go in ahead of the annotations, so the load must pass over them and
    // still reach the N lines.
    withOthers.insert(withOthers.find("N\x1C"), "T\x1C"
                                                "ECO\x1C"
                                                "C20\r\nG\x1C"
                                                "text\r\n");
    write("others.zrk", withOthers);
    ASSERT_TRUE(load("others.zrk"));
    EXPECT_EQ(codesOf(session.tree.startNode->firstChild->nags), (std::vector<int>{1, 14}));

    // A file without the letter reads as before: lines after the nodes are not looked at.
    std::string unannounced = annotatedTwoMoveGame();
    unannounced.replace(unannounced.find("3 LEW*A"), 7, "3 LEW*");
    write("plain.zrk", unannounced);
    ASSERT_TRUE(load("plain.zrk"));
    EXPECT_TRUE(session.tree.startNode->firstChild->nags.empty());

    // In order: an id that no node has, code 0, code 256, a code that is not a number, no code
    // field, and an id that is not a number. Each follows valid lines, so a single bad one must
    // refuse the whole file.
    const std::string damaged[] = {"N\x1C"
                                   "9\x1C"
                                   "1",
                                   "N\x1C"
                                   "2\x1C"
                                   "0",
                                   "N\x1C"
                                   "2\x1C"
                                   "256",
                                   "N\x1C"
                                   "2\x1C"
                                   "1 x",
                                   "N\x1C"
                                   "2",
                                   "N\x1C"
                                   "x\x1C"
                                   "1"};
    for (const std::string& line : damaged) {
        write("bad.zrk", annotatedTwoMoveGame() + line + "\r\n");
        EXPECT_FALSE(load("bad.zrk")) << line;
        EXPECT_EQ(ui.messages().back(), "Cannot restore from this file - absent or corrupt?");
    }
}

TEST_F(GameFileFixture, CompressionCarriesTheExtensionLinesUnchanged) {
    // A game long enough to be worth compressing, with annotations on two of its moves.
    for (const char* move : {" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5", " a7-a6", "Bb5-a4",
                             "Ng8-f6", " d2-d3", " d7-d6", " c2-c3", " g7-g6"}) {
        GameNode* node = play(move);
        node->received = "12 Jan 1996";
        node->sent = "14 Jan 1996";
        node->comment = "the main line of the opening";
    }
    // The current node is the last move, g6, and its parent is c3. Nodes are written from the end
    // of the line back to the start, so the last two file lines are g6 with 6, then c3 with 13 and
    // 3.
    session.tree.currentNode->nags.add(6);
    session.tree.currentNode->parent->nags.add(13);
    session.tree.currentNode->parent->nags.add(3);
    const std::string plain = gameFileText(session);
    const LineCompression packed = compressGameLines(splitFileLines(plain));
    ASSERT_EQ(packed.verdict, CompressionVerdict::Compressed);
    const std::vector<std::string> lines = splitFileLines(plain);
    EXPECT_EQ(packed.lines[packed.lines.size() - 2], lines[lines.size() - 2]);
    EXPECT_EQ(packed.lines.back(), lines.back());
    EXPECT_EQ(packed.lines.back().substr(0, 2), "N\x1C");
    write("packed.zrk", joinFileLines(packed.lines));
    ASSERT_TRUE(load("packed.zrk"));
    EXPECT_EQ(gameFileText(session), plain);

    // A compression that knew no extension lines coded them with the node lines: they are
    // expanded as the node lines are.
    std::vector<std::string> unannounced = lines;
    // Without the letter, the compressor takes the N lines for node lines and codes them too.
    unannounced[1].pop_back(); // the letter A
    const LineCompression all = compressGameLines(unannounced);
    ASSERT_EQ(all.verdict, CompressionVerdict::Compressed);
    std::vector<std::string> old = all.lines;
    // The letter goes back in before the last character of the compressed second line, not after
    // it.
    old[1].insert(old[1].size() - 1, "A");
    // If this line had stayed plain, the load below would not show that coded annotations are
    // expanded.
    ASSERT_NE(old.back(), lines.back()); // the annotation line holds codes
    write("old.zrk", joinFileLines(old));
    ASSERT_TRUE(load("old.zrk")) << ui.messages().back();
    EXPECT_EQ(gameFileText(session), plain);
}

TEST_F(GameFileFixture, MergeKeepsTheCurrentGamesAnnotationsAndAddsMissingOnes) {
    GameNode* e4 = play(" e2-e4");
    e4->nags.add(1);
    play(" e7-e5");
    ASSERT_EQ(saveGame(session, path("a.zrk")), SaveOutcome::Saved);

    Session other(ui);
    GameNode* otherE4 = testing::playLongMove(other, " e2-e4");
    otherE4->nags.add(2);
    otherE4->nags.add(14);
    GameNode* c5 = testing::playLongMove(other, " c7-c5");
    c5->nags.add(5);
    ASSERT_EQ(saveGame(other, path("b.zrk")), SaveOutcome::Saved);

    const MergeOutcome outcome = mergeGameFile(session, path("b.zrk"), false);
    ASSERT_TRUE(outcome.merged);
    const GameNode* merged = session.tree.startNode->firstChild;
    // The current game's 1 stays first, and the other file's 2 and 14 are appended.
    EXPECT_EQ(codesOf(merged->nags), (std::vector<int>{1, 2, 14}));
    const GameNode* e5 = merged->firstChild;
    // Siblings form a ring in which an only child points to itself, so this shows that c5 was
    // added beside e5.
    ASSERT_NE(e5->nextSibling, e5);
    EXPECT_TRUE(e5->nags.empty());
    EXPECT_EQ(codesOf(e5->nextSibling->nags), (std::vector<int>{5}));
}

TEST_F(GameFileFixture, LatestMovesShowTheAnnotationsAfterTheMoves) {
    play("Ng1-f3")->nags.add(3);
    GameNode* f6 = play("Ng8-f6");
    f6->nags.add(13);
    f6->nags.add(2);
    // 3 is a move glyph and joins Nf3 directly, while 13 is an assessment and is set off by a
    // space.
    EXPECT_EQ(fillLatestMoves(session.tree.currentNode, session.style()),
              (std::vector<std::string>{"1. Nf3!!", "    Nf6 \u221E ?"}));
}

} // namespace
} // namespace zrk
