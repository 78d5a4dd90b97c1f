/*
 * Checks the geometry and contents of the drawn board and the status texts beside it. boardPicture
 * turns a position, an orientation, the side to move and the reversed knights setting into 64
 * square drawings with labels, and squareAt goes the other way, from a point to a square. Both
 * depend on whiteAtBottom, so the tests feed the picture's own value back in. The status tests
 * play moves in a session and read the texts afresh after each change.
 */
#include "mainwindow/board_view.h"

#include <gtest/gtest.h>

#include "mainwindow/board_bitmaps.h"
#include "platform/fatal_error.h"
#include "session_fixture.h"

namespace zrk {
namespace {

const SquareDrawing& drawingOf(const BoardPicture& picture, int file, int rank) {
    // The squares are stored file by file: a1 is 0, a8 is 7, b1 is 8 and h8 is 63.
    return picture.squares[(file - 1) * 8 + (rank - 1)];
}

TEST(BoardView, MousePositionsAndSquaresAreInverse) {
    const Board board = initialBoard();
    for (const ViewOrientation orientation : {ViewOrientation::White, ViewOrientation::Black}) {
        const BoardPicture picture = boardPicture(board, orientation, true, false);
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank) {
                const SquareDrawing& d = drawingOf(picture, file, rank);
                // The first and last pixel of a 48-pixel square, along its diagonal; a slip of one
                // at either edge would land on a neighbour.
                for (const int offset : {0, 47}) {
                    const Square s =
                        squareAt(d.left + offset, d.top + offset, picture.whiteAtBottom);
                    EXPECT_EQ(s, (Square{file, rank})) << squareName({file, rank});
                }
            }
    }
    // x is 195, column 4, which is file e; y is 328, row 6 from the top, which is rank 8 - 6 = 2.
    // The board ends at 8 * 48 = 384, the first point outside.
    EXPECT_EQ(squareName(squareAt(4 * 48 + 3, 6 * 48 + 40, true)), "e2");
    EXPECT_FALSE(squareAt(384, 10, true).onBoard());
    EXPECT_FALSE(squareAt(10, 400, false).onBoard());
    // A release just left of or above the board is off it, in both views, not on the edge file.
    for (const bool bottomWhite : {true, false})
        for (const int outside : {-1, -47}) {
            // Integer division rounds towards zero, so -1 / 48 and -47 / 48 both give 0, the first
            // column. Negative points therefore need a test of their own before the division.
            EXPECT_FALSE(squareAt(outside, 100, bottomWhite).onBoard()) << outside;
            EXPECT_FALSE(squareAt(100, outside, bottomWhite).onBoard()) << outside;
        }
}

TEST(BoardView, LargerSquaresMapPointsToTheSquareUnderThem) {
    struct Case {
        int x, y;
        bool whiteAtBottom;
        int squareSize;
        const char* square; // empty: off the board
    };
    // The pairs sit on either side of an edge: at 90 pixels, x 363 is column 4 and x 359 column 3.
    // With Black at the bottom the columns run backwards: x 213 at 61 pixels is column 3, file 8 -
    // 3 = e, and the top row is rank 1.
    const Case cases[] = {
        {4 * 90 + 3, 6 * 90 + 89, true, 90, "e2"},
        {4 * 90 - 1, 6 * 90, true, 90, "d2"},
        {0, 0, true, 90, "a8"},
        {719, 719, true, 90, "h1"},
        {0, 0, false, 90, "h1"},
        {719, 719, false, 90, "a8"},
        {3 * 61 + 30, 30, false, 61, "e1"},
        {720, 10, true, 90, ""},
        {10, 720, false, 90, ""},
        {-1, 10, true, 90, ""},
        {4 * 48 + 3, 6 * 48 + 40, true, 48, "e2"},
    };
    for (const Case& c : cases) {
        const Square s = squareAt(c.x, c.y, c.whiteAtBottom, c.squareSize);
        EXPECT_EQ(s.onBoard() ? squareName(s) : std::string(), c.square)
            << c.x << "," << c.y << " at " << c.squareSize;
    }
}

TEST(BoardView, WhiteAtBottomDrawsTheInitialPosition) {
    const BoardPicture picture = boardPicture(initialBoard(), ViewOrientation::White, true, false);
    EXPECT_EQ(picture.fileLabels[0], "a");
    EXPECT_EQ(picture.rankLabels[0], "1");
    const SquareDrawing& a1 = drawingOf(picture, 1, 1);
    EXPECT_EQ(a1.left, 0);
    // Rank 1 is the lowest row, so its top is 7 * 48 = 336.
    EXPECT_EQ(a1.top, 336);
    EXPECT_EQ(kBitmapNames[a1.bitmap], "wrd"); // a1 is dark
    // A square is dark when file plus rank is even: d8 gives 12 and is dark, d1 gives 5 and is
    // light.
    EXPECT_EQ(kBitmapNames[drawingOf(picture, 4, 8).bitmap], "bqd");
    EXPECT_EQ(kBitmapNames[drawingOf(picture, 4, 1).bitmap], "wql");
    EXPECT_EQ(kBitmapNames[drawingOf(picture, 5, 4).bitmap], "light");
    EXPECT_EQ(kBitmapNames[drawingOf(picture, 5, 5).bitmap], "dark");
}

TEST(BoardView, BlackAtBottomTurnsTheBoardAndLabels) {
    const BoardPicture picture = boardPicture(initialBoard(), ViewOrientation::Black, true, false);
    EXPECT_FALSE(picture.whiteAtBottom);
    const SquareDrawing& h8 = drawingOf(picture, 8, 8);
    EXPECT_EQ(h8.left, 0);
    EXPECT_EQ(h8.top, 336); // bottom left
    std::string files, ranks;
    // File labels run from left to right and rank labels from the bottom up, so with Black at the
    // bottom both start at h8.
    for (const std::string& l : picture.fileLabels) files += l;
    for (const std::string& l : picture.rankLabels) ranks += l;
    EXPECT_EQ(files, "hgfedcba");
    EXPECT_EQ(ranks, "87654321");
}

TEST(BoardView, SideToMoveOrientationsFollowTheMover) {
    const Board board = initialBoard();
    // The third argument says whether White is to move; it matters here because these two
    // orientations depend on it.
    EXPECT_TRUE(boardPicture(board, ViewOrientation::SideToMove, true, false).whiteAtBottom);
    EXPECT_FALSE(boardPicture(board, ViewOrientation::SideToMove, false, false).whiteAtBottom);
    EXPECT_FALSE(boardPicture(board, ViewOrientation::SideNotToMove, true, false).whiteAtBottom);
    EXPECT_TRUE(boardPicture(board, ViewOrientation::SideNotToMove, false, false).whiteAtBottom);
}

TEST(BoardView, ReversedKnightsOnTheLeftHalfAsDrawn) {
    const Board board = initialBoard();
    const BoardPicture white = boardPicture(board, ViewOrientation::White, true, true);
    // b1 is light, as 2 + 1 is odd, and stands in the left half, so it gets a turned knight. g1 is
    // in the right half, and -1 means the ordinary bitmap.
    EXPECT_EQ(drawingOf(white, 2, 1).mirrored, mirroredKnightIndex(WhiteKnight, true));
    EXPECT_EQ(drawingOf(white, 7, 1).mirrored, -1);
    EXPECT_EQ(drawingOf(white, 2, 8).mirrored, mirroredKnightIndex(BlackKnight, false));
    EXPECT_EQ(drawingOf(white, 1, 1).mirrored, -1); // a rook is never turned
    const BoardPicture black = boardPicture(board, ViewOrientation::Black, true, true);
    // Left is judged after the board is turned: g1 is now drawn in column 8 - 7 = 1, while b1 has
    // moved to the right half.
    EXPECT_EQ(drawingOf(black, 7, 1).mirrored, mirroredKnightIndex(WhiteKnight, false));
    EXPECT_EQ(drawingOf(black, 2, 1).mirrored, -1);
    const BoardPicture off = boardPicture(board, ViewOrientation::White, true, false);
    EXPECT_EQ(drawingOf(off, 2, 1).mirrored, -1);
}

TEST(BoardView, UnknownPieceCodeIsAnInternalError) {
    Board board = initialBoard();
    // One bad cell, d4, is enough to make the whole picture fail instead of leaving a gap.
    board[cellIndex(4, 4)] = 13;
    EXPECT_THROW(boardPicture(board, ViewOrientation::White, true, false), FatalError);
}

using StatusFixture = MainWindowFixture;

TEST_F(StatusFixture, TextsAfterEachMove) {
    session.header.white = "Alekhine";
    session.header.black = "Capablanca";
    StatusTexts texts = statusTexts(session);
    EXPECT_EQ(texts.nextMove, "");
    EXPECT_EQ(texts.nextMove2, "1: White to move");
    EXPECT_EQ(texts.idMover, "Alekhine");

    play(" e2-e4");
    texts = statusTexts(session);
    // The two blanks are right: one follows "After", the other stands in the place of the piece
    // letter. "After Sg1-f3" below has the letter there.
    EXPECT_EQ(texts.nextMove, "After  e4");
    EXPECT_EQ(texts.nextMove2, "1: Black to move");
    EXPECT_EQ(texts.idMover, "Capablanca");

    play(" e7-e5");
    play("Ng1-f3");
    // Both settings change after the moves were played, so the text must be made from the current
    // ones: the long form, with S for the German knight.
    session.setShortAlgebraic(false);
    session.setLanguage(Language::German);
    texts = statusTexts(session);
    EXPECT_EQ(texts.nextMove, "After Sg1-f3");
    // Three half-moves have been played, so it is Black's turn in move 2.
    EXPECT_EQ(texts.nextMove2, "2: Black to move");
}

} // namespace
} // namespace zrk
