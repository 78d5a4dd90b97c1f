/*
 * Works out what the board and its status labels show, without drawing anything. boardPicture lays
 * out the 64 squares and takes their bitmap numbers from bitmapIndex and mirroredKnightIndex;
 * squareAt goes the other way, from a point to a square. Both must agree on which side is at the
 * bottom, or clicks land on the wrong square. statusTexts reads the session and leaves it
 * unchanged.
 */
#include "mainwindow/board_view.h"

#include "mainwindow/board_bitmaps.h"
#include "record/nag_symbols.h"
#include "record/session.h"
#include "record/tree_notation.h"

namespace zrk {

// Plain character arithmetic, meaningful only for a square on the board: file 5, rank 4 gives
// "e4".
std::string squareName(Square square) {
    return std::string{static_cast<char>('a' + square.file - 1),
                       static_cast<char>('0' + square.rank)};
}

Square squareAt(int x, int y, bool whiteAtBottom, int squareSize) {
    // Rounded down, so a release up to a square's width beyond the left or top edge is off the
    // board rather than on its first file or rank.
    const int column = x < 0 ? -1 : x / squareSize;
    const int row = y < 0 ? -1 : y / squareSize;
    // At 48 pixels the point (100, 300) is column 2, row 6: c2 with White at the bottom, f7 with
    // Black there.
    if (whiteAtBottom) return {column + 1, 8 - row};
    return {8 - column, row + 1};
}

BoardPicture boardPicture(const Board& board, ViewOrientation orientation, bool whiteToMove,
                          bool reversedKnights) {
    BoardPicture picture;
    const bool bottomWhite = whiteAtBottom(orientation, whiteToMove);
    picture.whiteAtBottom = bottomWhite;
    for (int k = 0; k < 8; ++k) {
        picture.fileLabels[k] = std::string(1, static_cast<char>(bottomWhite ? 'a' + k : 'h' - k));
        picture.rankLabels[k] = std::string(1, static_cast<char>(bottomWhite ? '1' + k : '8' - k));
    }
    int n = 0;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            // The squares are filled file by file, so index 8 is b1 whichever way the board is
            // turned; only left and top depend on the orientation.
            SquareDrawing& square = picture.squares[n++];
            square.left = bottomWhite ? (file - 1) * kBitmapSize : (8 - file) * kBitmapSize;
            square.top = bottomWhite ? (8 - rank) * kBitmapSize : (rank - 1) * kBitmapSize;
            const int code = board[cellIndex(file, rank)];
            // a1 has the sum 2, which is even, and is dark.
            const bool light = (file + rank) % 2 == 1;
            square.bitmap = bitmapIndex(code, light);
            const bool knight = code == WhiteKnight || code == BlackKnight;
            // Only knights on the left half of the image as seen, columns 0 to 3, are turned,
            // whichever files those are. The bitmap index stays set beside the mirrored one.
            if (knight && reversedKnights && square.left < 4 * kBitmapSize)
                square.mirrored = mirroredKnightIndex(code, light);
        }
    }
    return picture;
}

StatusTexts statusTexts(const Session& session) {
    StatusTexts texts;
    const bool whiteToMove = session.position().whiteToMove();
    texts.idMover = whiteToMove ? session.header.white : session.header.black;
    const GameNode* node = session.tree.currentNode;
    // The start node has no move leading to it, so both move texts stay empty there.
    if (node && node != session.tree.startNode) {
        texts.nextMove = "After " + displayedMove(*node, session.style()) +
                         internationalCode(node->longMove, whiteToMove, session.style());
        texts.nextMoveAnnotations = nagsShown(node->nags);
    }
    // Two plies share a number: plyCount 0 and 1 both give 1, and 2 gives 2.
    texts.nextMove2 = std::to_string((session.position().plyCount + 2) / 2) + ": " +
                      (whiteToMove ? "White" : "Black") + " to move";
    return texts;
}

} // namespace zrk
