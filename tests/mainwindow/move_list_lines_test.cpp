/*
 * Builds the lines of the move list from a session and leads a shown line back to the legal move
 * behind it. The fixture's play and back shape the tree, then moveListView turns the tree and the
 * legal moves into lines, a selected index and a few flags. The first character of a line tells
 * its kind: "*" for the Game move, "?" for a Variation, and code 160 or "_" for a new move.
 * entryForListLine goes the other way and depends on the session having the same notation as when
 * the line was made.
 */
#include "mainwindow/move_list_lines.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "session_fixture.h"

namespace zrk {
namespace {

using MoveListFixture = MainWindowFixture;

const std::string kNew = std::string(1, kHardSpace);

TEST_F(MoveListFixture, InitialPositionListsTwentyNewMovesSorted) {
    const MoveListView view = moveListView(session, {}, "");
    // An empty last argument asks for no selection, which the view reports as -1. The twenty lines
    // are sixteen pawn moves and four knight moves.
    ASSERT_EQ(view.lines.size(), 20u);
    EXPECT_EQ(view.lines.front(), kNew + "  a3");
    EXPECT_EQ(view.lines.back(), kNew + " Nh3"); // a blank sorts before a piece letter
    EXPECT_TRUE(std::is_sorted(view.lines.begin(), view.lines.end()));
    EXPECT_EQ(view.selected, -1);
    EXPECT_FALSE(view.showNextGame);

    session.setShortAlgebraic(false);
    EXPECT_EQ(moveListView(session, {}, "").lines.front(), kNew + "  a2-a3");
}

TEST_F(MoveListFixture, GameMoveFirstThenVariationsThenNewMoves) {
    play(" e2-e4");
    back();
    play(" d2-d4"); // a second child: a Variation
    // Back at the start, because the list describes the moves from the current position.
    back();
    const MoveListView view = moveListView(session, {}, "");
    // Still twenty: the two moves in the tree change their mark and their place but are not listed
    // a second time.
    ASSERT_EQ(view.lines.size(), 20u);
    EXPECT_EQ(view.lines[0], "*  e4");
    EXPECT_EQ(view.lines[1], "?  d4");
    EXPECT_EQ(view.lines[2], kNew + "  a3");
    EXPECT_TRUE(view.showNextGame);
    EXPECT_FALSE(view.switchToWin95);

    // The first option puts "_" in place of code 160; the second, used below, leaves out the new
    // moves.
    const MoveListView win95 = moveListView(session, {true, false}, "");
    EXPECT_EQ(win95.lines[2], "_  a3");

    const MoveListView existing = moveListView(session, {false, true}, "");
    EXPECT_EQ(existing.lines, (std::vector<std::string>{"*  e4", "?  d4"}));
}

TEST_F(MoveListFixture, ExistingMovesOnlyStillListsPromotions) {
    // Nothing has been played, so the king's moves are left out as new ones while the four
    // promotions of the a-pawn stay.
    setFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const MoveListView view = moveListView(session, {false, true}, "");
    ASSERT_EQ(view.lines.size(), 4u);
    // Five characters are the mark, two blanks and "a8"; what follows differs with the piece.
    for (const std::string& line : view.lines) EXPECT_EQ(line.substr(0, 5), kNew + "  a8") << line;
}

TEST_F(MoveListFixture, PreselectedMoveIsSelected) {
    play(" e2-e4");
    back();
    // The move to select is given in the long form even when the list shows the short one.
    const MoveListView view = moveListView(session, {}, " e2-e4");
    // Checked before it is used as an index, since it is -1 when the move was not found.
    ASSERT_GE(view.selected, 0);
    EXPECT_EQ(view.lines[view.selected], "*  e4");
    session.setShortAlgebraic(false);
    const MoveListView longView = moveListView(session, {}, "Ng1-f3");
    ASSERT_GE(longView.selected, 0);
    EXPECT_EQ(longView.lines[longView.selected], kNew + " Ng1-f3");
}

TEST_F(MoveListFixture, NarrowedListDoesNotCheckTheGameMove) {
    play(" e2-e4");
    back();
    // File 7 and rank 1 are g1, whose knight has the two moves Nf3 and Nh3. The Game move e4 is
    // not among them, so the flag stays false although the tree holds it.
    session.narrowToSquare(7, 1);
    const MoveListView view = moveListView(session, {}, "");
    EXPECT_EQ(view.lines.size(), 2u);
    EXPECT_FALSE(view.showNextGame);
}

// Every line the list shows leads back to its own entry, in every notation.
TEST_F(MoveListFixture, EveryLineFindsItsEntry) {
    // Chosen for moves that are hard to tell apart: both knights reach e2, the pawn promotes on b8
    // or by taking on a8, e5xd6 is en passant, and White can castle.
    setFen("r3k2r/1P6/8/3pP3/8/2N5/8/R3K1NR w KQkq d6 0 1");
    struct Style {
        bool shortAlgebraic;
        Language language;
        bool win95;
    } styles[] = {{true, Language::English, false},
                  {false, Language::English, false},
                  {true, Language::German, true},
                  {false, Language::French, false},
                  {true, Language::Spanish, false}};
    for (const Style& s : styles) {
        session.setShortAlgebraic(s.shortAlgebraic);
        session.setLanguage(s.language);
        for (size_t i = 0; i < session.ensureLegalMoves().size(); ++i) {
            // The two lists run in parallel: index i names the same move in long and in short
            // form.
            const std::string line =
                moveListLine(session.ensureLegalMoves()[i], session.ensureShortMoves()[i],
                             session.style(), s.win95);
            EXPECT_EQ(entryForListLine(session, line), session.ensureLegalMoves()[i]) << line;
        }
    }
}

// The "_" mark lives in the shown lines only: the lists the program plays from keep code 160,
// so a new move picked from a Win 95 list becomes a new node and never reaches findChild.
TEST_F(MoveListFixture, Win95MarkStaysInTheShownLines) {
    // A copy, so that a change made while the view is built would show in the comparison.
    const LegalMoveList before = session.ensureLegalMoves();
    const MoveListView view = moveListView(session, {true, false}, "");
    ASSERT_EQ(view.lines.front(), "_  a3");
    EXPECT_EQ(session.ensureLegalMoves(), before);
    for (const std::string& entry : session.ensureLegalMoves()) EXPECT_EQ(entry[0], kHardSpace);
    const std::string entry = entryForListLine(session, view.lines.front());
    EXPECT_EQ(entry, kNew + "  a2-a3");
    const GameNode* node = session.playEntry(entry);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->longMove, " a2-a3");
    EXPECT_EQ(session.tree.startNode->firstChild, node);
}

// The queen is shut in by her own pawn on e2, so no legal move matches the line.
TEST_F(MoveListFixture, ALineOfNoEntryIsAnInternalError) {
    session.setShortAlgebraic(false);
    try {
        entryForListLine(session, kNew + " Qd1-h5");
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "PlaySelected " + kNew + " Qd1-h5");
    }
}

} // namespace
} // namespace zrk
