/*
 * Checks the table of moves that buildAnalysis makes from a game tree: order of rows, numbers,
 * variation codes, optional columns, selection and copying. The tests play moves through a
 * Session, going back to an earlier node to branch, then call prepareAnalysis and after it
 * buildAnalysis. That order matters, because prepareAnalysis sorts the alternatives and sets the
 * docLevel numbers from which the codes are made. Building also writes each listed node's row into
 * its docRow, so a build changes the tree that later lookups by row rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/export_fixture.h"
#include "record/play_moves.h"
#include "reports/analysis_document.h"

namespace zrk::testing {
namespace {

using Cells = std::array<std::string, kAnalysisColumns>;

// The game 1.e4 e5 2.Nf3 Nc6 with the variation 1.d4 d5 2.c4 and its sub-variation 1...Nf6,
// the variation 1...c5 2.Nf3, and the analysis 3.Bb5 a6 after the last Game move.
struct AnalysisTest : ::testing::Test {
    // Must stay declared before session, which is constructed with a reference to it; members are
    // initialised in order of declaration.
    FakeUi ui;
    Session session{ui};
    GameNode* e4 = nullptr;
    GameNode* e5 = nullptr;
    GameNode* nf3 = nullptr;
    GameNode* c4 = nullptr;
    GameNode* c5Nf3 = nullptr;
    GameNode* nc6 = nullptr;

    // Plays the moves one after another from the given node and returns the node of the last, or
    // null for an empty list. A pawn move starts with a blank where a piece move has its letter.
    GameNode* line(GameNode* from, std::initializer_list<const char*> moves) {
        session.goToNode(from, false);
        GameNode* last = nullptr;
        for (const char* move : moves) last = playLongMove(session, move);
        return last;
    }
    // The main line has to be played first: the firstChild links read after it are taken to be its
    // moves, and lines played later from the same nodes become variations. When 1...Nf6 is added,
    // 1.d4 is still the only sibling of 1.e4.
    void SetUp() override {
        GameNode* start = session.tree.startNode;
        nc6 = line(start, {" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"});
        e4 = start->firstChild;
        e5 = e4->firstChild;
        nf3 = e5->firstChild;
        c4 = line(start, {" d2-d4", " d7-d5", " c2-c4"});
        line(start->firstChild->nextSibling, {"Ng8-f6"});
        c5Nf3 = line(e4, {" c7-c5", "Ng1-f3"});
        session.goToNode(nc6, false);
        // The flag makes 3.Bb5 analysis; without it, a move played at the end of the main line
        // would simply be the next Game move. 3...a6 needs no flag, since it follows an analysis
        // move.
        playLongMove(session, "Bf1-b5", true);
        playLongMove(session, " a7-a6");
        prepareAnalysis(session.tree);
    }
    AnalysisDocument build(const AnalysisOptions& options = {},
                           const GameNode* remembered = nullptr) {
        return buildAnalysis(session.tree, session.style(), options, remembered);
    }
    static std::vector<std::string> column(const AnalysisDocument& d, int c) {
        std::vector<std::string> texts;
        for (const AnalysisRow& row : d.rows) texts.push_back(row.cells[static_cast<size_t>(c)]);
        return texts;
    }
};

TEST_F(AnalysisTest, GameMovesThenTheVariationsThatBranchThereWithTheirCodes) {
    const AnalysisDocument d = build();
    using V = std::vector<std::string>;
    // Alternatives to a Game move are listed right after it, before the reply to it. A code has
    // one digit for each ply away from the Game line, giving the place among the alternatives:
    // 2.c4 is the third ply of 1.d4, hence ?111, and 1...Nf6 is the second choice at the second
    // ply, hence ?12. The underscores in the last column count the same depth.
    EXPECT_EQ(column(d, 3),
              (V{"1.", "w1", "b1", "w2", "b1", "", "b1", "w2", "2.", "", "w3", "b3"}));
    // Pawn moves have their leading blank; Black's Game moves four more.
    EXPECT_EQ(column(d, 4), (V{" e4", "?1 ", "?11 ", "?111 ", "?12 ", "     e5", "?1 ", "?11 ",
                               "Nf3", "    Nc6", "?1 ", "?11 "}));
    EXPECT_EQ(column(d, 6), (V{"", "_ d4     ", "__ d5     ", "___ c4     ", "__Nf6     ", "",
                               "_ c5     ", "__Nf3     ", "", "", "_Bb5     ", "__ a6     "}));
    EXPECT_EQ(d.boundaryRow, 10) << "3.Bb5 starts the analysis after the last Game move";
    EXPECT_EQ(d.selectedRow, -1);
    for (int r = 0; r < static_cast<int>(d.rows.size()); ++r)
        EXPECT_EQ(d.rows[static_cast<size_t>(r)].node->docRow, r);
    // Columns whose option is off keep their place in the row but get width 0.
    EXPECT_EQ(d.columnWidths, (std::array<int, kAnalysisColumns>{0, 0, 0, 36, 192, 0, 800}));
}

TEST_F(AnalysisTest, WithoutVariationsOnlyTheGameMovesAndTheirComments) {
    e4->comment = "best by test";
    AnalysisOptions options;
    options.incVariations = false;
    // The variation move has no row of its own here, so the search climbs from 2.Nf3 over 1...c5
    // to the Game move 1.e4, in row 0.
    const AnalysisDocument d = build(options, analysisRememberedNode(c5Nf3, false));
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0].cells, (Cells{"", "", "", "1.", " e4", "", "best by test"}));
    EXPECT_EQ(d.rows[3].cells, (Cells{"", "", "", "", "    Nc6", "", ""}));
    EXPECT_EQ(d.selectedRow, 0) << "a variation move selects the Game move it branches from";
    EXPECT_EQ(d.boundaryRow, kNoBoundary);
    options.incComments = false;
    EXPECT_EQ(build(options).rows[0].cells[6], "");
    EXPECT_EQ(build(options).columnWidths[6], 0);
}

TEST_F(AnalysisTest, DatesDaysAndInternationalCodes) {
    e4->received = "1 Jan";
    e4->sent = "3 Jan";
    // The second figure in the days cell is a running total for the side that moved: Black has 4
    // and then 4 + 2 = 6, while White stays at 3 because -1 stands for no days recorded. The
    // international code gives file and rank as digits, so e2-e4 is 52 followed by 54.
    e4->daysTaken = 3;
    e5->daysTaken = 4;
    nf3->daysTaken = -1;
    nc6->daysTaken = 2;
    AnalysisOptions options;
    options.incVariations = false;
    options.incDates = options.elapsedOption = options.incInternational = true;
    const AnalysisDocument d = build(options);
    EXPECT_EQ(d.rows[0].cells, (Cells{"1 Jan", "3 Jan", "3 / 3", "1.", " e4", "(5254)", ""}));
    EXPECT_EQ(d.rows[1].cells[2], "4 / 4");
    EXPECT_EQ(d.rows[1].cells[5], "(5755)");
    EXPECT_EQ(d.rows[2].cells[2], "- / 3") << "no days recorded: a hyphen and the same total";
    EXPECT_EQ(d.rows[3].cells[2], "2 / 6");
    EXPECT_EQ(d.columnWidths, (std::array<int, kAnalysisColumns>{100, 100, 60, 36, 192, 48, 800}));
}

// Without clearing, row 3 of the first build (c4) would still name its row after the second,
// and come later in post-order than Nc6, which is listed in row 3 now.
TEST_F(AnalysisTest, ARowNamesTheNodeListedInItAfterARebuild) {
    build();
    AnalysisOptions options;
    options.incVariations = false;
    build(options);
    EXPECT_EQ(analysisNodeAtRow(session.tree, 3), nc6);
    EXPECT_EQ(c4->docRow, -1);
    // Row 4 held 1...Nf6 in the first build; the second lists four rows, so no node may still
    // claim it.
    EXPECT_EQ(analysisNodeAtRow(session.tree, 4), nullptr);
}

TEST_F(AnalysisTest, SelectsTheCurrentMoveAndCopiesRowsAsTabSeparatedLines) {
    const AnalysisDocument d = build({}, c4);
    EXPECT_EQ(d.selectedRow, 3);
    FakeClipboard clipboard;
    FakeEmailWindow email;
    // The rows are given last first, yet the text has row 8 before row 9. Seven cells make six
    // tabs to a line, empty cells included.
    const std::string text = copyAnalysisRows(d, 9, 8, clipboard, &email);
    EXPECT_EQ(text, "\t\t\t2.\tNf3\t\t\r\n\t\t\t\t    Nc6\t\t\r\n");
    EXPECT_EQ(clipboard.text(), text);
    EXPECT_EQ(email.memo, text);
}

TEST_F(AnalysisTest, OpeningOrdersTheVariationsBySizeAndNumbersTheRings) {
    // 1...Nf6 as a second alternative to 1...e5, smaller than 1...c5 2.Nf3: it moves first.
    line(e4, {"Ng8-f6"});
    // SetUp has already prepared the tree, but the added move needs a new sort and new numbers.
    // 1...Nf6 is one move long and 1...c5 2.Nf3 two, so they get levels 1 and 2, while the Game
    // move stays first with level 0.
    prepareAnalysis(session.tree);
    EXPECT_EQ(e4->firstChild, e5);
    EXPECT_EQ(e5->nextSibling->longMove, "Ng8-f6");
    EXPECT_EQ(e5->nextSibling->docLevel, 1);
    EXPECT_EQ(e5->nextSibling->nextSibling->longMove, " c7-c5");
    EXPECT_EQ(e5->nextSibling->nextSibling->docLevel, 2);
    EXPECT_EQ(e5->docLevel, 0);
}

TEST(AnalysisCodes, DeepAndWideVariations) {
    FakeUi ui;
    Session session(ui);
    playLongMove(session, " e2-e4");
    session.goToNode(session.tree.startNode, false);
    // The knights go out and back, so the position repeats every four plies and the line can be
    // made as long as needed.
    const char* const shuffle[] = {"Ng8-f6", "Ng1-f3", "Nf6-g8", "Nf3-g1"};
    playLongMove(session, " d2-d4");
    for (int i = 0; i < 12; ++i) playLongMove(session, shuffle[i % 4]);
    prepareAnalysis(session.tree);
    const AnalysisDocument d = buildAnalysis(session.tree, session.style(), {}, nullptr);
    ASSERT_EQ(d.rows.size(), 14u);
    // Twelve underscores are still written out at depth 12; one ply deeper, three dots take their
    // place.
    EXPECT_EQ(d.rows[12].cells[6], std::string(12, '_') + "Ng8     ");
    EXPECT_EQ(d.rows[13].cells[6], "...Ng1     ") << "13 levels deep";
    EXPECT_EQ(d.rows[13].cells[4], "?" + std::string(13, '1') + " ");
    EXPECT_EQ(d.rows[13].cells[3], "w7");

    // A bare chain of nodes is enough, as the code is read from the docLevel of a node and its
    // parents up to the Game move. Levels up to 9 are digits, 10 to 35 the letters a to z, and
    // anything above a question mark.
    GameNode game;
    game.isGame = true;
    GameNode outer, inner;
    outer.parent = &game;
    inner.parent = &outer;
    for (const auto& [level, code] : std::vector<std::pair<int, std::string>>{
             {9, "?19 "}, {10, "?1a "}, {35, "?1z "}, {36, "?1? "}}) {
        outer.docLevel = 1;
        inner.docLevel = static_cast<std::int16_t>(level);
        EXPECT_EQ(variationCode(&inner), code) << level;
    }
}

// A whole game turned into a variation: the code stays a short text, the numbers stay right.
TEST(AnalysisCodes, AVeryLongVariationKeepsItsCodeShortAndItsNumbers) {
    FakeUi ui;
    Session session(ui);
    playLongMove(session, " e2-e4");
    session.goToNode(session.tree.startNode, false);
    const char* const shuffle[] = {"Ng8-f6", "Ng1-f3", "Nf6-g8", "Nf3-g1"};
    playLongMove(session, " d2-d4");
    for (int i = 0; i < 299; ++i) playLongMove(session, shuffle[i % 4]);
    prepareAnalysis(session.tree);
    const AnalysisDocument d = buildAnalysis(session.tree, session.style(), {}, nullptr);
    ASSERT_EQ(d.rows.size(), 301u);
    // The digits stop at 253, which with the question mark and the closing blank makes 255
    // characters.
    EXPECT_EQ(d.rows.back().cells[4], "?" + std::string(253, '1') + " ");
    EXPECT_EQ(d.rows.back().cells[4], variationCode(d.rows.back().node));
    EXPECT_EQ(d.rows.back().cells[3], "b150") << "Black's 150th move, 300 plies deep";
    EXPECT_EQ(d.rows.back().cells[6], "...Ng8     ");
}

TEST(AnalysisCodes, ASetUpStartWithBlackToMoveNumbersBlackFirst) {
    FakeUi ui;
    Session session(ui);
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    session.startFromPosition(board, false, 63, 0);
    playLongMove(session, "Ke8-d8");
    playLongMove(session, "Ke1-d1");
    session.goToNode(session.tree.startNode, false);
    playLongMove(session, "Ke8-f8");
    prepareAnalysis(session.tree);
    const AnalysisDocument d = buildAnalysis(session.tree, session.style(), {}, nullptr);
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0].cells[3], "");
    EXPECT_EQ(d.rows[0].cells[4], "    Kd8");
    EXPECT_EQ(d.rows[1].cells[3], "b1") << "the alternative to Black's first move";
    // Black's king move already took number 1, so White's first move is number 2.
    EXPECT_EQ(d.rows[2].cells[3], "2.");
}

TEST(AnalysisCodes, AGameWithoutAnalysisHasNoBoundaryAndAVariationForWhitesFirstMove) {
    FakeUi ui;
    Session session(ui);
    playLongMove(session, " e2-e4");
    playLongMove(session, " e7-e5");
    session.goToNode(session.tree.startNode, false);
    playLongMove(session, " d2-d4");
    playLongMove(session, " d7-d5");
    prepareAnalysis(session.tree);
    const AnalysisDocument d = buildAnalysis(session.tree, session.style(), {}, nullptr);
    // The variation on White's first move does not count as analysis after the last Game move, so
    // there is still no boundary.
    EXPECT_EQ(d.boundaryRow, kNoBoundary);
    EXPECT_EQ(d.rows[1].cells[3], "w1");
    EXPECT_EQ(d.rows[2].cells[3], "b1");
}

} // namespace
} // namespace zrk::testing
