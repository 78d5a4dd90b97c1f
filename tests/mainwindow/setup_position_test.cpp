/*
 * Checks how a start position is built by hand and judged. Tables of piece placements go through
 * boardOf into checkSetUp, which refuses with a message or accepts and returns the castling
 * choices the board supports, with the flags of lost rights. Separately, one SetUpBoard is taken
 * through a chain of presses, each building on the last, and pixel positions are mapped to palette
 * pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/setup_position.h"
#include "rules/fen.h"
#include "rules/position.h"

namespace zrk {
namespace {

// The board of the piece-placement field of a FEN text.
Board boardOf(const std::string& placement) {
    const FenResult fen = readFen(placement + " w - - 0 1");
    if (fen.position) return fen.position->board;
    // Boards the FEN reader refuses (no king, a pawn on the back rank) are laid out here.
    Board board = emptyBoard();
    int file = 1, rank = 8;
    // For "4k3" the digit moves the file from 1 to 5, the king is put there, and the 3 carries the
    // file to 9 until the slash resets it.
    for (char c : placement) {
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            const std::string letters = "PRNBQKprnbqk";
            // The place in the string plus one is the piece code: P gives 1, K 6, p 7 and k 12.
            board[cellIndex(file++, rank)] = static_cast<std::uint8_t>(letters.find(c) + 1);
        }
    }
    return board;
}

struct CheckRow {
    const char* what;
    const char* placement;
    bool whiteMove;
    const char* message; // empty when accepted
};

TEST(SetUpCheck, RefusesWhatTheRulesCannotPlayFrom) {
    // A side's pawns and its pieces beyond the starting set may not exceed eight together: nine
    // queens are one original and eight promotions, while two queens beside eight pawns need nine.
    // Black is to move in the rows with many queens because the one on a7 attacks the king on a1.
    const CheckRow rows[] = {
        {"two kings", "4k3/8/8/8/8/8/8/4K3", true, ""},
        {"no White king", "4k3/8/8/8/8/8/8/8", true, "Needs a King"},
        {"no Black king", "8/8/8/8/8/8/8/4K3", false, "Needs a King"},
        {"an empty board", "8/8/8/8/8/8/8/8", true, "Needs a King"},
        {"two White kings", "4k3/8/8/8/8/8/8/3KK3", true, "Only one King of each colour"},
        {"a White pawn on rank 8", "P3k3/8/8/8/8/8/8/4K3", true,
         "No pawn can stand on the first or last rank"},
        {"a Black pawn on rank 1", "4k3/8/8/8/8/8/8/p3K3", false,
         "No pawn can stand on the first or last rank"},
        {"a rook at home", "4k3/8/8/8/8/8/8/4K2R", true, ""},
        {"Black king attacked, White to move", "4k3/4R3/8/8/8/8/8/4K3", true, "King can be taken"},
        {"the same with Black to move", "4k3/4R3/8/8/8/8/8/4K3", false, ""},
        {"White king attacked, Black to move", "4k3/8/8/8/8/8/4r3/4K3", false, "King can be taken"},
        {"nine queens and no pawns", "QQQQQQQQ/Q7/8/8/8/8/8/k3K3", false, ""},
        {"sixteen queens", "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k3K3", false,
         "Too many White pieces: no game can have them"},
        {"a pawn too many for the promotions", "4k3/8/8/QQ6/8/8/PPPPPPPP/4K3", true,
         "Too many White pieces: no game can have them"},
        {"three black rooks beside eight pawns", "rrr1k3/pppppppp/8/8/8/8/8/4K3", true,
         "Too many Black pieces: no game can have them"},
    };
    for (const CheckRow& row : rows) {
        SetUpChoices choices;
        choices.whiteMove = row.whiteMove;
        const SetUpVerdict verdict = checkSetUp(boardOf(row.placement), choices);
        EXPECT_EQ(verdict.accepted, std::string(row.message).empty()) << row.what;
        EXPECT_EQ(verdict.message, row.message) << row.what;
    }
}

TEST(SetUpCheck, CastlingBoxesFollowTheKingsAndRooks) {
    struct Row {
        const char* what;
        const char* placement;
        SetUpChoices ticked;
        SetUpChoices kept;
        bool amended;
        int flags;
    };
    const SetUpChoices all{true, true, true, true, true};
    // A castling box is kept when it was ticked and its king and rook are at home; amended tells
    // that one was cleared. The flags follow the kept boxes, so rooks at home count as touched
    // when nothing is ticked. 63 holds all six flags; 55 lacks the 8 of Black's king, still on e8.
    const Row rows[] = {
        {"only the rook on h1",
         "4k3/8/8/8/8/8/8/4K2R",
         all,
         {true, true, false, false, false},
         true,
         A1Touched | A8Touched | H8Touched},
        {"everything at home", "r3k2r/8/8/8/8/8/8/R3K2R", all, all, false, 0},
        {"nothing ticked",
         "r3k2r/8/8/8/8/8/8/R3K2R",
         {},
         {},
         false,
         A1Touched | H1Touched | A8Touched | H8Touched},
        {"kings away from home",
         "r2k3r/8/8/8/8/8/8/R2K3R",
         all,
         {true, false, false, false, false},
         true,
         63},
        {"the White king moved, no box ticked", "4k3/8/8/8/8/8/8/3K4", {}, {}, false, 55},
    };
    for (const Row& row : rows) {
        const SetUpVerdict verdict = checkSetUp(boardOf(row.placement), row.ticked);
        ASSERT_TRUE(verdict.accepted) << row.what << ": " << verdict.message;
        EXPECT_EQ(verdict.choices, row.kept) << row.what;
        EXPECT_EQ(verdict.amended, row.amended) << row.what;
        EXPECT_EQ(verdict.castlingLost, row.flags) << row.what;
    }
}

TEST(SetUpBoard, PlacesRemovesAndRefuses) {
    SetUpBoard setUp;
    auto at = [&](int file, int rank) { return setUp.board[cellIndex(file, rank)]; };
    // No active item: a click on an empty square leaves it empty.
    EXPECT_EQ(setUp.press({5, 1}), SetUpBoard::Press::Placed);
    EXPECT_EQ(at(5, 1), Empty);

    setUp.activeItem = WhiteKing;
    EXPECT_EQ(setUp.press({5, 1}), SetUpBoard::Press::Placed);
    EXPECT_TRUE(setUp.whiteKingPlaced);
    EXPECT_EQ(setUp.press({4, 4}), SetUpBoard::Press::Refused) << "a second White king";
    EXPECT_EQ(at(4, 4), Empty);

    // Taking the king off makes it the active item; then it can go elsewhere.
    setUp.activeItem = BlackQueen;
    // The press clears the occupied square although a queen is active, and the king taken off
    // replaces her as the active item.
    EXPECT_EQ(setUp.press({5, 1}), SetUpBoard::Press::Removed);
    EXPECT_EQ(setUp.activeItem, WhiteKing);
    EXPECT_FALSE(setUp.whiteKingPlaced);
    EXPECT_EQ(setUp.press({4, 4}), SetUpBoard::Press::Placed);
    EXPECT_EQ(at(4, 4), WhiteKing);

    for (const int pawn : {WhitePawn, BlackPawn}) {
        setUp.activeItem = pawn;
        EXPECT_EQ(setUp.press({1, 1}), SetUpBoard::Press::Refused);
        EXPECT_EQ(setUp.press({1, 8}), SetUpBoard::Press::Refused);
        EXPECT_EQ(at(1, 1), Empty);
        // The pawns go to a7 and b7, since a second press on a7 would take the first pawn off.
        EXPECT_EQ(setUp.press({pawn == WhitePawn ? 1 : 2, 7}), SetUpBoard::Press::Placed);
    }
    EXPECT_EQ(at(1, 7), WhitePawn);
    EXPECT_EQ(at(2, 7), BlackPawn);
}

TEST(SetUpPalette, CellsGiveThePieces) {
    struct Row {
        int x, y, item;
    };
    // Cells are 48 pixels square, White's on the left, so (60, 100) is column 1, row 2: the Black
    // knight. Pixels 47, 95 and 287 are the last inside their cells, and -1 is tried because
    // integer division by 48 would give 0.
    const Row rows[] = {{0, 0, WhitePawn},       {47, 47, WhitePawn},  {48, 0, BlackPawn},
                        {10, 5 * 48, WhiteKing}, {95, 287, BlackKing}, {60, 100, BlackKnight},
                        {96, 0, Empty},          {0, 288, Empty},      {-1, 0, Empty}};
    for (const Row& row : rows)
        EXPECT_EQ(paletteItem(row.x, row.y), row.item) << row.x << "," << row.y;
}

} // namespace
} // namespace zrk
