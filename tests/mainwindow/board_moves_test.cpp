/*
 * Checks what a mouse press and release on the board mean, and which move comes next in the
 * recorded game. A press is judged from the position alone. A release is matched against the legal
 * move entries, which the session has first narrowed to the pressed square. The next game move is
 * read from the session's tree, so those steps play moves and go back before asking.
 */
#include "mainwindow/board_moves.h"

#include <gtest/gtest.h>

#include "mainwindow/game_steps.h"
#include "session_fixture.h"

namespace zrk {
namespace {

using BoardMovesFixture = MainWindowFixture;

Square sq(const char* name) {
    // Files and ranks count from 1, so "e2" becomes {5, 2}. The text is not checked and must have
    // two characters.
    return {name[0] - 'a' + 1, name[1] - '0'};
}

TEST_F(BoardMovesFixture, PressMessages) {
    EXPECT_EQ(classifyPress(session.position(), sq("e4")).message, "e4 : This square is empty");
    EXPECT_EQ(classifyPress(session.position(), sq("d8")).message, "d8 : Not its turn to move!");
    EXPECT_EQ(classifyPress(session.position(), sq("g1")).kind, BoardPress::Kind::OwnPiece);
    // A pawn move has a blank where a piece has its letter, as in "Ng1-f3".
    play(" e2-e4");
    EXPECT_EQ(classifyPress(session.position(), sq("g1")).kind, BoardPress::Kind::NotItsTurn);
    EXPECT_EQ(classifyPress(session.position(), sq("g8")).kind, BoardPress::Kind::OwnPiece);
}

TEST(BoardMoves, NarrowedTitle) {
    EXPECT_EQ(narrowedTitle(3, sq("e2")), "3 moves from e2");
    EXPECT_EQ(narrowedTitle(1, sq("g1")), "1 move from g1");
    EXPECT_EQ(narrowedTitle(0, sq("a1")), "0 moves from a1");
}

// Each row: a position, the pressed square, the release square, what it means.
TEST_F(BoardMovesFixture, ReleaseAfterAPress) {
    const std::string castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // For Play the last field holds the expected entry without its two-character prefix, otherwise
    // the message. Castling goes by the file of the release: e1 to g2 is no king step, yet it
    // gives O-O, while e1 to f1 stays a king move. The promotion fits more than one entry, so the
    // user is sent to the list.
    struct Row {
        const char* name;
        std::string fen;
        Square from, to;
        BoardRelease::Kind kind;
        std::string entryOrMessage;
    } rows[] = {
        {"knight jump", start, sq("g1"), sq("f3"), BoardRelease::Kind::Play, "Ng1-f3"},
        {"same square", start, sq("g1"), sq("g1"), BoardRelease::Kind::SameSquare, ""},
        {"too far", start, sq("e2"), sq("e5"), BoardRelease::Kind::Invalid,
         "e2 to e5, this is not a valid move"},
        {"off the board", start, sq("e2"), Square{5, 9}, BoardRelease::Kind::OffBoard,
         "Please keep on the board"},
        {"king side on any rank", castles, sq("e1"), sq("g2"), BoardRelease::Kind::Play, " O-O"},
        {"queen side", castles, sq("e1"), sq("c1"), BoardRelease::Kind::Play, " O-O-O"},
        {"king step", castles, sq("e1"), sq("f1"), BoardRelease::Kind::Play, "Ke1-f1"},
        {"queen side giving check", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", sq("e1"), sq("c1"),
         BoardRelease::Kind::Play, " O-O-O +"},
        {"black castles", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", sq("e8"), sq("g8"),
         BoardRelease::Kind::Play, " O-O"},
        {"promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", sq("a7"), sq("a8"),
         BoardRelease::Kind::Several,
         "There are several options available - please choose from the list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setFen(row.fen);
        // Must follow setFen and precede ensureLegalMoves, so that the entries handed over belong
        // to this row's pressed square.
        session.narrowToSquare(row.from.file, row.from.rank);
        const BoardRelease release =
            resolveRelease(session.position(), session.ensureLegalMoves(), row.from, row.to);
        EXPECT_EQ(release.kind, row.kind);
        if (row.kind == BoardRelease::Kind::Play) {
            // An entry starts with two characters of marking before the move, as "*  d2-d4" shows
            // further down.
            EXPECT_EQ(release.entry.substr(2), row.entryOrMessage);
        } else {
            EXPECT_EQ(release.message, row.entryOrMessage);
        }
    }
}

TEST_F(BoardMovesFixture, NextGameMove) {
    // An empty game has a message of its own, distinct from the one for a game line that has run
    // out.
    EXPECT_EQ(nextGameMove(session).message, "No moves recorded");
    play(" e2-e4", true); // a Variation at the end of the Game line
    back();
    EXPECT_EQ(nextGameMove(session).message, "No more game moves");
    session.tree.modified = false;
    session.newStartNode(false);
    play(" d2-d4");
    play(" d7-d5");
    back();
    back();
    // Two moves played and two steps back lead to the start, so the answer is d2-d4 and not the
    // later d7-d5.
    const GameStep step = nextGameMove(session);
    EXPECT_TRUE(step.message.empty());
    EXPECT_EQ(step.entry, "*  d2-d4");
}

} // namespace
} // namespace zrk
