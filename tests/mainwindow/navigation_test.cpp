/*
 * Moves the current node about the game tree and checks where it lands, what the position then is
 * and which texts the window would show. Going back replays the path from the start, so a line of
 * that path has to lead to the right node in whatever notation it is written. The later tests take
 * the lines of the move list, pick out the Variations and remove them, and the last one lays out
 * the difference in material as cells. Node, position and notation are held by the one session,
 * and the legal moves are worked out again before a list is read after such a change.
 */
#include "mainwindow/navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "mainwindow/game_steps.h"
#include "mainwindow/kill_variation.h"
#include "mainwindow/material_difference.h"
#include "mainwindow/move_list_lines.h"
#include "platform/fatal_error.h"
#include "session_fixture.h"

namespace zrk {
namespace {

using NavigationFixture = MainWindowFixture;

// The lines as the window would list them for the current node, with the default options and
// nothing selected. Killing a variation starts from these lines because it knows a Variation by
// its "?".
std::vector<std::string> shownLines(const Session& session) {
    return moveListView(session, {}, {}).lines;
}

TEST_F(NavigationFixture, BackOneMoveReplaysAllButTheLastMove) {
    EXPECT_FALSE(backMoves(session, 1)); // the window beeps
    EXPECT_EQ(session.tree.currentNode, session.tree.startNode);

    play(" e2-e4");
    GameNode* e5 = play(" e7-e5");
    play("Ng1-f3");
    // Three half-moves less one leaves two. The knight must be on g1 again, cellIndex taking the
    // file first and then the rank, and Black's pawn must still be on e5.
    ASSERT_TRUE(backMoves(session, 1));
    EXPECT_EQ(session.tree.currentNode, e5);
    EXPECT_EQ(session.position().plyCount, 2);
    EXPECT_EQ(session.position().board[cellIndex(7, 1)], WhiteKnight);
    EXPECT_EQ(session.position().board[cellIndex(5, 5)], BlackPawn);
}

// Every line of a path with pawn moves, captures, a check and castling leads back to the node
// that played it, in each notation the list can show.
TEST_F(NavigationFixture, BacktrackReachesEveryLineInEveryNotation) {
    const char* moves[] = {" e2-e4", " d7-d5", " e4xd5", "Qd8xd5", "Nb1-c3", "Qd5-a5",
                           "Ng1-f3", "Bc8-g4", "Bf1-e2", "Nb8-c6", " O-O",   " O-O-O"};
    // path[i] is the node reached after i half-moves, with the start node at 0. Twelve moves
    // therefore give thirteen nodes.
    std::vector<GameNode*> path = {session.tree.startNode};
    for (const char* move : moves) path.push_back(play(move));
    ASSERT_EQ(path.size(), 13u);
    GameNode* last = path.back();

    const NotationStyle styles[] = {{true, Language::English, false},
                                    {false, Language::English, false},
                                    {true, Language::German, false},
                                    {false, Language::French, false},
                                    {true, Language::Spanish, false}};
    for (const NotationStyle& style : styles) {
        session.setStyle(style);
        for (int line = 0; line < 12; ++line) {
            // Returns to the end each time, because the step before has shortened the path.
            session.goToNode(last, false);
            ASSERT_TRUE(backtrackTo(session, line));
            EXPECT_EQ(session.tree.currentNode, path[static_cast<size_t>(line)])
                << "line " << line << ", short " << style.shortAlgebraic << ", language "
                << static_cast<int>(style.language);
            EXPECT_EQ(session.position().plyCount, line);
        }
    }
    session.goToNode(last, false);
    // The lines run from 0 to 11, so 12 is the first one out of range. A refused step must leave
    // the current node where it was.
    EXPECT_FALSE(backtrackTo(session, 12));
    EXPECT_FALSE(backtrackTo(session, -1));
    EXPECT_EQ(session.tree.currentNode, last);
}

TEST_F(NavigationFixture, PathListLinesAndPreselection) {
    // The whole path is Game moves: nothing is preselected.
    play(" e2-e4");
    GameNode* e5 = play(" e7-e5");
    PathList path = buildPathList(session);
    // The blank after the number is followed by the blank a pawn move has in place of a piece
    // letter, hence two in "1.  e4". Black's line puts three blanks where the number would be.
    EXPECT_EQ(path.lines, (std::vector<std::string>{"1.  e4", "    e5"}));
    EXPECT_EQ(path.preselected, -1);

    // 2. Nf3 is the first Variation move, 2...Nc6 follows it.
    play("Ng1-f3", true);
    // Nc6 is off the Game line too, but the preselection stays at the first such move, row 2.
    play("Nb8-c6");
    path = buildPathList(session);
    EXPECT_EQ(path.lines, (std::vector<std::string>{"1.  e4", "    e5", "2. Nf3", "   Nc6"}));
    EXPECT_EQ(path.preselected, 2);
    ASSERT_TRUE(backtrackTo(session, path.preselected)); // a click on "2. Nf3"
    EXPECT_EQ(session.tree.currentNode, e5);

    // The path leaves the Game line at its first move.
    session.goToNode(session.tree.startNode, false);
    // e4 already is the Game move from the start, so d4 becomes a Variation and the path leaves
    // the Game line at row 0.
    play(" d2-d4");
    play(" d7-d5");
    path = buildPathList(session);
    EXPECT_EQ(path.lines.front(), "1.  d4");
    EXPECT_EQ(path.preselected, 0);

    // The long form keeps the pawn's leading blank too.
    session.setShortAlgebraic(false);
    EXPECT_EQ(buildPathList(session).lines.back(), "    d7-d5");
}

TEST_F(NavigationFixture, PathListNumbersFromMoveTen) {
    // Four half-moves bring both knights out and home again, so the pattern can be repeated for as
    // long as needed.
    const char* shuffle[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    for (int i = 0; i < 20; ++i) play(shuffle[i % 4]);
    const std::vector<std::string> lines = buildPathList(session).lines;
    ASSERT_EQ(lines.size(), 20u);
    // Index 16 is move 16 / 2 + 1 = 9. From index 18 the number has two digits and Black's indent
    // grows from three blanks to four, to stay in line.
    EXPECT_EQ(lines[16], "9. Nf3");
    EXPECT_EQ(lines[17], "   Nf6");
    EXPECT_EQ(lines[18], "10. Ng1");
    EXPECT_EQ(lines[19], "    Ng8");
}

TEST_F(NavigationFixture, SetUpStartWithBlackToMove) {
    setFen("4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1");
    // With Black to move the count starts at 1, not 0. Black's first move is then still move 1 and
    // White's answer is move 2.
    ASSERT_EQ(session.position().plyCount, 1);
    EXPECT_EQ(moveDetailsCaption(session), "Start");
    GameNode* e5 = play(" e7-e5");
    EXPECT_EQ(moveDetailsCaption(session), "Black 1:  e5");
    GameNode* e4 = play(" e2-e4");
    EXPECT_EQ(moveDetailsCaption(session), "White 2:  e4");
    play("Ke8-e7");

    // Line 0 stands for the start node, so line i is still the move at half-move count i.
    const PathList path = buildPathList(session);
    EXPECT_EQ(path.lines, (std::vector<std::string>{"1. Start", "    e5", "2.  e4", "   Ke7"}));
    ASSERT_TRUE(backMoves(session, 1));
    EXPECT_EQ(session.tree.currentNode, e4);
    ASSERT_TRUE(backtrackTo(session, 2));
    EXPECT_EQ(session.tree.currentNode, e5);
    ASSERT_TRUE(backtrackTo(session, 0));
    EXPECT_EQ(session.tree.currentNode, session.tree.startNode);
    // Back at the start the count is 1 again, the value the set-up position began with.
    EXPECT_EQ(session.position().plyCount, 1);
}

TEST_F(NavigationFixture, StartOfVariationSelectsTheMoveThatLedAway) {
    play(" e2-e4");
    GameNode* e5 = play(" e7-e5");
    play("Ng1-f3");
    back();
    play("Nb1-c3");
    play("Ng8-f6");
    play(" f2-f4");

    // Returns the long form of the first move off the Game line and leaves the session at the node
    // before it. From f4 that is three moves back, to e5.
    const std::optional<std::string> preselect = backToDivergence(session);
    ASSERT_TRUE(preselect);
    EXPECT_EQ(*preselect, "Nb1-c3");
    EXPECT_EQ(session.tree.currentNode, e5);
    // The list is built from the legal moves, and these have to be the ones of the position after
    // e5.
    session.computeLegalMoves();
    const MoveListView view = moveListView(session, {}, *preselect);
    ASSERT_GE(view.selected, 0);
    EXPECT_EQ(view.lines[static_cast<size_t>(view.selected)], "? Nc3");

    // At the branch move itself, one move back.
    play("Nb1-c3");
    ASSERT_EQ(backToDivergence(session), "Nb1-c3");
    EXPECT_EQ(session.tree.currentNode, e5);
}

// Tried at the start and on the Game line. There is no branch above either of them, so the result
// is empty and the node stays.
TEST_F(NavigationFixture, StartOfVariationWithoutBranchStays) {
    EXPECT_FALSE(backToDivergence(session));
    play(" e2-e4");
    GameNode* e5 = play(" e7-e5");
    EXPECT_FALSE(backToDivergence(session)); // the window beeps
    EXPECT_EQ(session.tree.currentNode, e5);
    EXPECT_EQ(session.position().plyCount, 2);
}

TEST_F(NavigationFixture, ReplayOfAMoveTheTreeLacksIsFatal) {
    play(" e2-e4");
    startOfGame(session);
    EXPECT_EQ(session.tree.currentNode, session.tree.startNode);
    try {
        // The number is cut off before the move is looked up; the blank of the pawn move remains,
        // which gives the two blanks in the error text.
        replayNext(session, {"1.  d4"});
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "Lost move :  d4");
    }
}

TEST_F(NavigationFixture, PageDownFollowsTheRingToTheGameMove) {
    play(" e2-e4");
    back();
    play(" d2-d4");
    // d4 keeps its place behind e4 but is now the Game move. Looking at the first child alone
    // would miss it, so the search has to go round the siblings.
    session.markGameToHere(); // the Game move is now the second child of the start node
    startOfGame(session);
    // An entry is the mark, a blank and the long move, whatever the list displays.
    EXPECT_EQ(nextGameMove(session).entry, "*  d2-d4");
    session.gameToVariation(); // every child a Variation
    EXPECT_EQ(nextGameMove(session).message, "No more game moves");
}

TEST_F(NavigationFixture, MoveDetailsCaptions) {
    EXPECT_EQ(moveDetailsCaption(session), "Start");
    play(" e2-e4");
    EXPECT_EQ(moveDetailsCaption(session), "White 1:  e4");
    play(" e7-e5");
    EXPECT_EQ(moveDetailsCaption(session), "Black 1:  e5");
    play("Ng1-f3");
    // The caption is written anew in the current language, so a knight move already played turns
    // from N to S.
    session.setLanguage(Language::German);
    EXPECT_EQ(moveDetailsCaption(session), "White 2: Sf3");
}

using KillVariationFixture = MainWindowFixture;

TEST_F(KillVariationFixture, NoneOneOrSeveral) {
    EXPECT_EQ(killVariation(session, shownLines(session)).removed, false);
    // A Game move alone is not a Variation, so the message comes a second time.
    play(" e2-e4");
    back();
    EXPECT_FALSE(killVariation(session, shownLines(session)).removed);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{"No variations exist from this position",
                                                       "No variations exist from this position"}));

    // One Variation: asked about, kept on Cancel, removed on OK.
    play("Ng1-f3");
    back();
    // Each question takes the next answer: the first call is cancelled and the second one removes
    // the move.
    ui.script({Answer::Cancel, Answer::Ok});
    EXPECT_FALSE(killVariation(session, shownLines(session)).removed);
    // The text ends with the shown line without its mark, so the blank in front of Nf3 comes from
    // the line.
    EXPECT_EQ(ui.questions().back(), "Delete variation  Nf3");
    EXPECT_EQ(ui.lastButtons, Buttons::OkCancel);
    EXPECT_EQ(ui.lastKind, QuestionKind::Warning);
    EXPECT_EQ(session.tree.startNode->firstChild->nextSibling->longMove, "Ng1-f3");
    EXPECT_TRUE(killVariation(session, shownLines(session)).removed);
    // The siblings form a ring, so an only child is its own next sibling. A walk over the children
    // has to stop at the first child and not at null.
    EXPECT_EQ(session.tree.startNode->firstChild->nextSibling, session.tree.startNode->firstChild);

    // Several: no question, the choices go to the dialog in list order.
    play(" d2-d4");
    back();
    play("Ng1-f3");
    back();
    // Counted beforehand to show that with several Variations nothing is asked at this point.
    const std::size_t questionsBefore = ui.questions().size();
    const KillVariationOutcome outcome = killVariation(session, shownLines(session));
    EXPECT_FALSE(outcome.removed);
    EXPECT_EQ(outcome.choices, (std::vector<std::string>{"?  d4", "? Nf3"}));
    EXPECT_EQ(ui.questions().size(), questionsBefore);
    // Takes the line as the dialog shows it, mark included, and finds its move.
    EXPECT_TRUE(deleteShownVariation(session, outcome.choices[1]));
    // The removed move counts as new from here on, so the list is made again before the Variations
    // are picked out.
    session.computeLegalMoves();
    EXPECT_EQ(variationChoices(shownLines(session)), (std::vector<std::string>{"?  d4"}));
}

// The shown line names its move in the list's own notation.
TEST_F(KillVariationFixture, ShownLinesInEveryNotation) {
    const NotationStyle styles[] = {{true, Language::English, false},
                                    {false, Language::English, false},
                                    {true, Language::German, false},
                                    {false, Language::French, false}};
    // Each style starts with a tree of its own, with e4 as the Game move and d4 and Nc3 as
    // Variations, and removes both by their shown lines.
    for (const NotationStyle& style : styles) {
        session.tree.modified = false;
        session.newStartNode(false);
        session.setStyle(style);
        play(" e2-e4");
        back();
        play(" d2-d4");
        back();
        play("Nb1-c3");
        back();
        // Taken once before the loop; the second line must still find its move after the first has
        // been removed.
        const std::vector<std::string> choices = variationChoices(shownLines(session));
        ASSERT_EQ(choices.size(), 2u);
        for (const std::string& line : choices) {
            EXPECT_TRUE(deleteShownVariation(session, line)) << line;
            session.computeLegalMoves();
        }
        EXPECT_EQ(session.tree.startNode->firstChild->longMove, " e2-e4");
        EXPECT_EQ(session.tree.startNode->firstChild->nextSibling,
                  session.tree.startNode->firstChild);
    }
}

// Works on plain lines without a session, so the decision between none, one and several can be
// checked by itself.
TEST(KillVariationStep, TextsOfTheSteps) {
    EXPECT_EQ(killVariationStep({"*  e4", "\xA0  d4"}).text,
              "No variations exist from this position");
    const KillVariationStep one = killVariationStep({"*  e4", "?  d4", "\xA0 Nf3"});
    EXPECT_EQ(one.kind, KillVariationStep::Kind::One);
    // Three blanks: one ends the fixed text and two come from "?  d4" once its mark is gone.
    EXPECT_EQ(one.text, "Delete variation   d4");
    EXPECT_EQ(one.lines, (std::vector<std::string>{"?  d4"}));
    EXPECT_EQ(killVariationStep({"?  d4", "? Nf3"}).kind, KillVariationStep::Kind::Several);
}

// One position with the cells expected for it; the name is printed when a comparison fails.
struct DifferenceCase {
    const char* name;
    const char* fen;
    std::vector<DifferCell> cells;
};

TEST(MaterialDifference, CellsInDrawingOrder) {
    // Picture numbers, the first value of a cell. The other two are its x and y in pixels, in
    // steps of 48.
    constexpr int wql = 16, wrl = 4, wnl = 8, bbl = 13, wpl = 0, bpl = 1;
    // The lower row, at y 48, fills first from x 0 to x 336, which is eight cells. In the last
    // case a queen, two rooks and eight pawns make eleven pieces, so the ninth starts the upper
    // row at x 0 and y 0.
    const DifferenceCase rows[] = {
        {"equal material draws nothing",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
         {}},
        {"White up a queen, Black up two pawns",
         "4k3/pp6/8/8/8/8/8/3QK3 w - -",
         {{wql, 0, 48}, {bpl, 48, 48}, {bpl, 96, 48}}},
        {"a knight against a bishop shows both",
         "4k3/8/8/8/8/8/8/1N2Kb2 w - -",
         {{wnl, 0, 48}, {bbl, 48, 48}}},
        {"from the ninth piece on the upper row",
         "4k3/8/8/8/8/8/PPPPPPPP/R2QK2R w - -",
         {{wql, 0, 48},
          {wrl, 48, 48},
          {wrl, 96, 48},
          {wpl, 144, 48},
          {wpl, 192, 48},
          {wpl, 240, 48},
          {wpl, 288, 48},
          {wpl, 336, 48},
          {wpl, 0, 0},
          {wpl, 48, 0},
          {wpl, 96, 0}}},
    };
    for (const DifferenceCase& row : rows) {
        const FenResult fen = readFen(row.fen);
        // Stops here on a position that could not be read, since the next line uses its board.
        ASSERT_TRUE(fen.position) << row.name << ": " << fen.error;
        const std::vector<DifferCell> cells = materialDifference(fen.position->board);
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(cells.size(), row.cells.size()) << row.name;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], row.cells[i]) << row.name << ", cell " << i;
    }
}

} // namespace
} // namespace zrk
