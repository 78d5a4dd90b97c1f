/*
 * Tests the move generator and what is built on it: perft, move lists, check signs, castling
 * rights and the reading of move entries. Results are held against published leaf counts, against
 * a slower count or a reference generator along random games, and against lists written out by
 * hand. A position usually comes from a FEN text, its moves become long texts or list entries, and
 * an entry is parsed back into a move and played, so one round goes through generator, notation
 * and makeMove. Positions that play cannot reach are made by editing the board or the ply count
 * afterwards, and several of them must end in a FatalError with a fixed text.
 */
#include "rules/movegen.h"

#include "rules/notation.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "platform/fatal_error.h"
#include "rules/reference_movegen.h"
#include "rules/test_positions.h"

namespace zrk {
namespace {

using testing::initialPosition;
using testing::positionFromFen;

std::vector<std::string> longTexts(const Position& position) {
    GeneratedMove moves[kMaxMoves];
    // The last argument asks for the check sign, so a checking move's text ends in " +". The order
    // of generation is kept, and the tests below rely on it.
    const int count = generateLegalMoves(position, moves, true);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(longMoveText(moves[i], position.board));
    return texts;
}

// Plays moves given by their long texts from the position.
Position play(Position position, std::initializer_list<const char*> moves) {
    // The position is passed by value, so the caller's stays as it was. The list is built anew for
    // each move, since it holds for one position only.
    for (const char* text : moves) {
        LegalMoveList list;
        buildLegalMoveList(position, {}, list);
        bool found = false;
        for (const std::string& entry : list)
            if (entry.substr(2) == text) {
                // The first two characters of an entry are its mark and a space; the rest must
                // equal the given text in full, the check sign included, as in "Ra1xa8 +". The
                // last argument of makeMove is a number that is put in front of its error texts.
                makeMove(position, parseMoveEntry(entry, position), 0);
                found = true;
                break;
            }
        // Throwing ends the test at the wrong move instead of letting it go on from a position it
        // did not mean.
        if (!found) throw std::invalid_argument(std::string("not legal: ") + text);
    }
    return position;
}

// Compares whole texts, so " O-O" is not found where castling gives check and the text is " O-O
// +".
bool hasMove(const Position& position, const std::string& text) {
    for (const std::string& t : longTexts(position))
        if (t == text) return true;
    return false;
}

struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> counts; // depth 1, 2, ...
};

class PerftTable : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTable, CountsLeafPositions) {
    const PerftCase& c = GetParam();
    const Position position = positionFromFen(c.fen);
    // counts starts at depth 1, hence the index depth - 1: for the start position counts[0] is 20
    // and counts[1] is 400. A wrong depth does not stop the loop, so the output shows the
    // shallowest depth that fails.
    for (size_t depth = 1; depth <= c.counts.size(); ++depth)
        EXPECT_EQ(perft(position, static_cast<int>(depth)), c.counts[depth - 1])
            << "depth " << depth;
}

INSTANTIATE_TEST_SUITE_P(
    WellKnownPositions, PerftTable,
    ::testing::Values(
        PerftCase{"Start",
                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                  {20, 400, 8902, 197281, 4865609}},
        PerftCase{"Kiwipete",
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                  {48, 2039, 97862, 4085603}},
        PerftCase{"EnPassantAndPins",
                  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                  {14, 191, 2812, 43238, 674624}},
        PerftCase{"PromotionsAndCastling",
                  "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                  {6, 264, 9467, 422333}},
        PerftCase{"PromotionByCapture",
                  "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                  {44, 1486, 62379, 2103487}},
        PerftCase{"MiddleGame",
                  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
                  {46, 2079, 89890}}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions known for the faults of move generators: en passant that uncovers the king, castling
// that gives check, promotions that check or stalemate, discovered checks.
struct DeepPerftCase {
    const char* name;
    const char* fen;
    // One depth only, unlike PerftCase, which lists a count for each depth from 1.
    int depth;
    std::uint64_t leaves;
};

class DeepPerft : public ::testing::TestWithParam<DeepPerftCase> {};

TEST_P(DeepPerft, CountsLeafPositions) {
    const DeepPerftCase& c = GetParam();
    EXPECT_EQ(perft(positionFromFen(c.fen), c.depth), c.leaves);
}

// The first row shows the kind of trap meant: after d7-d5 the capture c5xd6 e.p. would take both
// pawns off the fifth rank and open the line from the rook on h5 to the king on a5, so it must not
// be counted.
INSTANTIATE_TEST_SUITE_P(
    TrickyPositions, DeepPerft,
    ::testing::Values(
        DeepPerftCase{"EnPassantWouldExposeTheKing", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6,
                      1134888},
        DeepPerftCase{"EnPassantGivesDiscoveredCheck", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6,
                      1440467},
        DeepPerftCase{"BishopAndPawns", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
        DeepPerftCase{"ShortCastlingGivesCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
        DeepPerftCase{"LongCastlingGivesCheck", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
        DeepPerftCase{"CastlingUnderAttack", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4,
                      1274206},
        DeepPerftCase{"CastlingWithQueens", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
        DeepPerftCase{"PromotionUnderTheRook", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
        DeepPerftCase{"QueenAndKnightAgainstPawn", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5,
                      1004658},
        DeepPerftCase{"PromotionGivesCheck", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342},
        DeepPerftCase{"PromotionAgainstTheKing", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683},
        DeepPerftCase{"StalemateSoon", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217},
        DeepPerftCase{"UnderPromotion", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
        DeepPerftCase{"DoubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527}),
    [](const auto& info) { return std::string(info.param.name); });

// The count by playing every generated move, as the program replays them.
std::uint64_t moveByMoveCount(const Position& position, int depth) {
    GeneratedMove moves[kMaxMoves];
    const int count = generateLegalMoves(position, moves, false);
    // The recursion ends here, so depth must be at least 1. The moves of the last ply are counted
    // without being played.
    if (depth == 1) return static_cast<std::uint64_t>(count);
    std::uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        // Each move is played on a copy, so nothing has to be taken back. A position without moves
        // adds no leaves when depth is above 1, as its loop never runs.
        Position next = position;
        makeMove(next, moves[i].toMove(), 0);
        leaves += moveByMoveCount(next, depth - 1);
    }
    return leaves;
}

// The counting on bitboards equals playing every move, along random games full of castling,
// en passant, promotions and checks.
TEST(Perft, EqualsTheMoveByMoveCountOverRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "7k/PPPPPP2/8/8/8/8/2pppppp/K7 w - - 0 1",
        "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1",
    };
    // The fixed seed gives the same games on every run. The numbers are reduced with % because the
    // standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(20261226);
    int compared = 0;
    for (const char* fen : starts)
        for (int game = 0; game < 8; ++game) {
            Position position = positionFromFen(fen);
            for (int ply = 0; ply < 120; ++ply) {
                // Depth 3 costs far more than depth 2, so it is used at plies 0, 7, 14 and so on,
                // 18 times in a game of full length.
                const int depth = ply % 7 == 0 ? 3 : 2;
                ASSERT_EQ(perft(position, depth), moveByMoveCount(position, depth))
                    << fen << " game " << game << " ply " << ply;
                ++compared;
                GeneratedMove moves[kMaxMoves];
                const int count = generateLegalMoves(position, moves, false);
                // Mate or stalemate ends the game; the position itself has been compared by then.
                if (count == 0) break;
                makeMove(position, moves[random() % count].toMove(), 0);
            }
        }
    // Six starts, eight games each and at most 120 plies make 5760 comparisons at most. The lower
    // bound catches games that end too soon to test much.
    EXPECT_GT(compared, 3000);
}

// A position no game reaches is counted by playing every move, with the errors that brings.
TEST(Perft, PositionsNoGameReachesAreCountedMoveByMove) {
    // Castling rights whose rook is gone.
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    Position noRook;
    // The rights to castle are left in place although neither side has a rook on the board.
    resetPosition(noRook, StartSetup{true, &board, true, 0, 0});
    try {
        perft(noRook, 1);
        // Reached only if perft did not throw.
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "No KR to castle with");
    }
    // The side not to move is in check: the queen could take the king.
    Position open = positionFromFen("4k3/8/8/8/8/8/4Q3/4K2N b - - 0 1");
    // The side to move follows from the ply count, even for White. The text is read with Black to
    // move, since readFen refuses a position whose side not to move is in check, and the turn is
    // then handed to White.
    open.plyCount = 0;
    try {
        perft(open, 1);
        FAIL();
    } catch (const FatalError& e) {
        // Qe2xe8 takes the king, and the search for a black king then finds none.
        EXPECT_EQ(e.text(), "No Black King");
    }
    // Two kings of one colour, a pawn on the first rank, an en passant file with no pawn.
    Position twoKings = positionFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // The boards are changed after reading, because such positions are refused as FEN texts. Here
    // a second white king goes to a1 beside the one on e1.
    twoKings.board[cellIndex(1, 1)] = WhiteKing;
    Position pawnOnFirstRank = positionFromFen("4k3/8/8/8/8/8/8/K7 w - - 0 1");
    pawnOnFirstRank.board[cellIndex(4, 1)] = WhitePawn;
    Position noPassedPawn = positionFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    // Takes the pawn off d5 but leaves the en passant file set, so the capture on d6 has no pawn
    // to remove.
    noPassedPawn.board[cellIndex(4, 5)] = Empty;
    for (const Position& position : {twoKings, pawnOnFirstRank, noPassedPawn})
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(perft(position, depth), moveByMoveCount(position, depth)) << depth;
}

TEST(LegalMoves, InitialPositionInGenerationOrder) {
    LegalMoveList list;
    buildLegalMoveList(initialPosition(), {}, list);
    // The generator goes by the square moved from, file by file from a to h and from the first
    // rank up within a file. That is why Nb1 comes between the moves of a2 and b2.
    const std::vector<std::string> expected = {" a2-a3", " a2-a4", "Nb1-a3", "Nb1-c3", " b2-b3",
                                               " b2-b4", " c2-c3", " c2-c4", " d2-d3", " d2-d4",
                                               " e2-e3", " e2-e4", " f2-f3", " f2-f4", "Ng1-f3",
                                               "Ng1-h3", " g2-g3", " g2-g4", " h2-h3", " h2-h4"};
    // Stops the test when the sizes differ, so the loop below cannot run past the end of expected.
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // No children were given, so every mark is the hard space. The space after it parts the
        // mark from the six characters of the move.
        EXPECT_EQ(list[i], std::string(1, kHardSpace) + " " + expected[i]);
    }
}

TEST(LegalMoves, TreeMarksShowGameAndVariationChildren) {
    LegalMoveList list;
    const ChildMove children[] = {{" e2-e4", true}, {"Ng1-f3", false}};
    buildLegalMoveList(initialPosition(), children, list);
    // The flag of a child chooses its mark, * for true and ? for false. Indexes 11 and 14 are
    // e2-e4 and Ng1-f3 in the order tested above.
    EXPECT_EQ(list[11], "*  e2-e4");
    EXPECT_EQ(list[14], "? Ng1-f3");
    EXPECT_EQ(list[0][0], kHardSpace);
}

TEST(LegalMoves, EnPassantOnlyRightAfterTheDoubleStep) {
    const Position afterDoubleStep =
        play(initialPosition(), {" e2-e4", " c7-c5", " e4-e5", " d7-d5"});
    EXPECT_EQ(afterDoubleStep.enPassantFile, 4);
    EXPECT_TRUE(hasMove(afterDoubleStep, " e5xd6 e.p."));
    // Three spaces: one for the mark, one after it, and one in the piece column because a pawn
    // moves.
    EXPECT_EQ(parseMoveEntry("   e5xd6 e.p.", afterDoubleStep).kind, EnPassant);

    // Brings the black pawns to the same squares by single steps, with a2-a3 as a waiting move, so
    // the board alone cannot tell whether the capture is allowed.
    const Position twoSingleSteps =
        play(initialPosition(), {" e2-e4", " c7-c5", " e4-e5", " d7-d6", " a2-a3", " d6-d5"});
    EXPECT_FALSE(hasMove(twoSingleSteps, " e5xd6 e.p."));

    // No pawn beside the arrival square: nothing to offer.
    EXPECT_EQ(play(initialPosition(), {" e2-e4"}).enPassantFile, 0);

    // The capture removes the pawn that passed.
    Position taken = afterDoubleStep;
    makeMove(taken, parseMoveEntry("   e5xd6 e.p.", taken), 0);
    // The captured pawn stood on d5, not on d6 where the capturing pawn arrives, so both squares
    // are checked.
    EXPECT_EQ(taken.board[cellIndex(4, 5)], Empty);
    EXPECT_EQ(taken.board[cellIndex(4, 6)], WhitePawn);
}

// The two flags say which castling moves the side to move should have; its other moves are not
// looked at.
struct CastlingCase {
    const char* name;
    const char* fen;
    bool kingSide;
    bool queenSide;
};

class Castling : public ::testing::TestWithParam<CastlingCase> {};

TEST_P(Castling, OfferedOnlyWhenSafeAndFree) {
    const CastlingCase& c = GetParam();
    const Position position = positionFromFen(c.fen);
    EXPECT_EQ(hasMove(position, " O-O"), c.kingSide);
    EXPECT_EQ(hasMove(position, " O-O-O"), c.queenSide);
}

// The black rook on the second rank decides most rows. On e2 it gives check and stops both sides;
// on f2 or g2 it attacks a square the king crosses or reaches on the king's side; on b2 it attacks
// a square that only the rook crosses, which is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Castling,
    ::testing::Values(
        CastlingCase{"BothFree", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        CastlingCase{"InCheck", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", false, false},
        CastlingCase{"PassesAttackedSquare", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", false, true},
        CastlingCase{"LandsOnAttackedSquare", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", false,
                     true},
        CastlingCase{"KnightOnB1Blocks", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false},
        CastlingCase{"AttackedB1DoesNotMatter", "r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true,
                     true},
        CastlingCase{"RightsNotGranted", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
        CastlingCase{"BlackSide", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Castling, RookThatLeavesAndReturnsLosesTheRightForGood) {
    Position position = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // The board ends exactly as it began, so the missing right can come only from castlingLost.
    // White's other rook never moved and keeps its right.
    position = play(position, {"Rh1-h2", "Ra8-a7", "Rh2-h1", "Ra7-a8"});
    EXPECT_FALSE(hasMove(position, " O-O"));
    EXPECT_TRUE(hasMove(position, " O-O-O"));
    // Capturing a rook on its corner ends that right too.
    Position capture = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // The text needs its check sign, since the rook on a8 attacks the king on e8 along the empty
    // squares between them.
    capture = play(capture, {"Ra1xa8 +"});
    EXPECT_TRUE(capture.castlingLost & A8Touched);
    EXPECT_FALSE(capture.castlingLost & H8Touched);
}

TEST(LegalMoves, PromotionsInKindOrderWithChecks) {
    const Position position = positionFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    std::vector<std::string> promotions;
    for (const std::string& t : longTexts(position))
        if (t.find('=') != std::string::npos) promotions.push_back(t);
    // For each arrival square the order is queen, rook, bishop, knight. On a8 no piece gives
    // check, because the rook on b8 blocks the rank; on b8 a queen or rook attacks e8, while a
    // bishop or knight does not.
    const std::vector<std::string> expected = {" a7-a8 =Q", " a7-a8 =R",   " a7-a8 =B",
                                               " a7-a8 =N", " a7xb8 =Q +", " a7xb8 =R +",
                                               " a7xb8 =B", " a7xb8 =N"};
    EXPECT_EQ(promotions, expected);
    EXPECT_EQ(parseMoveEntry("*  a7xb8 =N", position).kind, CapturePromoteKnight);
}

TEST(LegalMoves, PinnedPieceCannotLeaveTheLine) {
    const Position position = positionFromFen("4k3/8/8/8/4r3/8/4N3/4K3 w - - 0 1");
    // The knight on e2 stands between the rook on e4 and its king on e1, so no text may begin with
    // its square.
    for (const std::string& t : longTexts(position)) EXPECT_NE(t.substr(0, 3), "Ne2");
}

// The fast generator against the plain rule over many random games from varied positions.
TEST(LegalMoves, EqualToPlayAndRestoreOverRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "7k/PPPPPP2/8/8/8/8/2pppppp/K7 w - - 0 1",
    };
    std::mt19937 random(20261222);
    int positions = 0;
    for (const char* fen : starts)
        for (int game = 0; game < 60; ++game) {
            Position position = positionFromFen(fen);
            for (int ply = 0; ply < 150; ++ply) {
                const std::vector<std::string> fast = longTexts(position);
                // The vectors are compared as they stand, so the order of the moves must agree as
                // well as the moves themselves.
                ASSERT_EQ(fast, testing::referenceLongTexts(position)) << fen << " ply " << ply;
                // Both lists are written in one sweep from the generated moves; they must equal
                // the entries by long text and the short form of each entry.
                LegalMoveList list;
                ShortMoveList shortList;
                buildMoveLists(position, {}, list, shortList);
                ASSERT_EQ(list.size(), fast.size());
                for (size_t i = 0; i < list.size(); ++i) {
                    ASSERT_EQ(list[i].substr(2), fast[i]);
                    // The two lists run in parallel: entry i of each is the same move, with the
                    // same two characters in front.
                    ASSERT_EQ(shortList[i], shortForm(list[i], 2, list)) << fen << " " << list[i];
                }
                // The moves to each square, found backwards from it, are those of the whole list,
                // for every kind of piece, whether the kings' state is known or not.
                GeneratedMove all[kMaxMoves], to[kMaxMoves];
                const int allCount = generateLegalMoves(position, all, false);
                const KingSafety safety = kingSafety(position);
                // In games of legal moves the king of the side that has just moved is never
                // attacked. Both facts are needed by the checks below, which pass this state on.
                ASSERT_TRUE(safety.valid);
                ASSERT_FALSE(safety.otherAttacked);
                for (int f = 1; f <= 8; ++f)
                    for (int r = 1; r <= 8; ++r)
                        for (int type = 0; type <= WhiteKing; ++type)
                            for (const KingSafety* known :
                                 {static_cast<const KingSafety*>(nullptr), &safety}) {
                                // Type 0 means any piece. The call without a known state is tried
                                // for that type alone, which keeps the work per position down.
                                if (!known && type != 0) continue;
                                const int cell = cellIndex(f, r);
                                std::vector<std::tuple<int, int, int>> expected, got;
                                for (int i = 0; i < allCount; ++i) {
                                    const int piece = position.board[all[i].from];
                                    // A black piece's code is that of the white one plus 6. The
                                    // list holds moves of the side to move only, so accepting both
                                    // codes does not mix colours.
                                    if (all[i].to == cell &&
                                        (type == 0 || piece == type || piece == type + 6))
                                        expected.emplace_back(all[i].kind, all[i].from, all[i].to);
                                }
                                const int n = generateLegalMovesTo(position, cell, to, type, known);
                                for (int i = 0; i < n; ++i)
                                    got.emplace_back(to[i].kind, to[i].from, to[i].to);
                                // Kind and squares must agree, and so must the order. The check
                                // flag is left out, as neither list was asked for it.
                                ASSERT_EQ(got, expected) << fen << " ply " << ply << " to " << f
                                                         << r << " type " << type;
                            }
                // The check sign worked out from the lines through the move's squares.
                GeneratedMove withChecks[kMaxMoves];
                const int checkCount = generateLegalMoves(position, withChecks, true);
                for (int i = 0; i < checkCount; ++i) {
                    // The sign is worked out with the known state and again without it, and both
                    // must equal the flag the generator set.
                    ASSERT_EQ(givesCheck(position, withChecks[i], &safety),
                              withChecks[i].givesCheck)
                        << fen << " ply " << ply << " "
                        << longMoveText(withChecks[i], position.board);
                    ASSERT_EQ(givesCheck(position, withChecks[i]), withChecks[i].givesCheck);
                }
                // The short form among the moves to one square, as the importer asks for it,
                // and the importer's patterns matched on the moves as on their texts.
                GeneratedMove moves[kMaxMoves];
                for (size_t i = 0; i < list.size(); ++i) {
                    const std::string longText = list[i].substr(2);
                    // Castling is written without squares, so characters 4 and 5 would not give an
                    // arrival square.
                    if (longText[1] == 'O') continue;
                    // In a long text the piece is at 0, the square left at 1 and 2, and the
                    // arrival square at 4 and 5. Ng1-f3 gives 'f' - 'a' + 1 = 6 and '3' - '0' = 3.
                    const int to = cellIndex(longText[4] - 'a' + 1, longText[5] - '0');
                    const int n = generateLegalMovesTo(position, to, moves);
                    // The moves to one square are generated without check signs, so the sign has
                    // to come off before their texts are compared.
                    const std::string plain = longText.ends_with(" +")
                                                  ? longText.substr(0, longText.size() - 2)
                                                  : longText;
                    const GeneratedMove* move =
                        std::find_if(moves, moves + n, [&](const GeneratedMove& m) {
                            return longMoveText(m, position.board) == plain;
                        });
                    // Must come before *move is read: a move that was not found leaves the pointer
                    // at the end of the range.
                    ASSERT_NE(move, moves + n) << longText;
                    ASSERT_EQ(shortFormAmong(*move, longText, {moves, static_cast<size_t>(n)},
                                             position.board),
                              shortList[i].substr(2));
                    // Patterns made from one move's text, struck in places, against every move.
                    if (ply % 5 != 0 || i != list.size() / 2) continue;
                    // The six bits of struck choose which of the first six characters become ~. It
                    // starts at 0, the unchanged text, and moves on by 1 to 7 at a time. With 6,
                    // bits 1 and 2 are set and Ng1-f3 becomes N~~-f3.
                    for (unsigned struck = 0; struck < 64; struck += 1 + random() % 7) {
                        std::string pattern = plain;
                        for (size_t c = 0; c < 6 && c < pattern.size(); ++c)
                            if (struck & (1u << c)) pattern[c] = '~';
                        // The pattern is tried as piece and square left, then up to the arrival
                        // square, then whole, which adds a promotion or e.p. where there is one.
                        // Castling is skipped above, so the text has at least six characters.
                        for (size_t cut : {size_t{3}, size_t{6}, pattern.size()}) {
                            const std::string_view p = std::string_view(pattern).substr(0, cut);
                            for (int k = 0; k < allCount; ++k)
                                ASSERT_EQ(moveMatchesPattern(p, all[k], position.board),
                                          matchesPattern(p, longMoveText(all[k], position.board)))
                                    << p << " against " << longMoveText(all[k], position.board);
                        }
                    }
                }
                ++positions;
                if (fast.empty()) break;
                const size_t k = random() % fast.size();
                const std::string entry = "* " + fast[k];
                // Read before the move is played, because the square is empty afterwards. The
                // index k fits both fast and withChecks, as both were generated in the same order
                // with check signs.
                const int moved = position.board[withChecks[k].from];
                makeMove(position, parseMoveEntry(entry, position), 0);
                // The kings' state handed on equals the state worked out afresh.
                const KingSafety handedOn =
                    kingSafetyAfter(safety, moved, withChecks[k], withChecks[k].givesCheck);
                const KingSafety fresh = kingSafety(position);
                // Compares field by field. A mistake in the state handed on would otherwise show
                // up only moves later, in any caller that passes it along from move to move.
                ASSERT_EQ(std::tie(handedOn.valid, handedOn.moverInCheck, handedOn.otherAttacked,
                                   handedOn.whiteKing, handedOn.blackKing),
                          std::tie(fresh.valid, fresh.moverInCheck, fresh.otherAttacked,
                                   fresh.whiteKing, fresh.blackKing));
            }
        }
    // Five starts with 60 games of at most 150 plies allow 45000 positions; the bound makes sure
    // that enough of them were reached.
    EXPECT_GT(positions, 10000);
}

// A set-up position whose side not to move is in check keeps its check through a move the
// lines alone would not show; the known state says so and the move is played out.
TEST(LegalMoves, CheckSignWhenTheSideNotToMoveIsInCheck) {
    // Black to move and in check, then handed to White: Black stays in check whatever White plays.
    Position position = positionFromFen("4k3/8/8/8/8/8/4Q3/4K2N b - - 0 1");
    position.plyCount = 0;
    const KingSafety safety = kingSafety(position);
    ASSERT_TRUE(safety.valid);
    EXPECT_TRUE(safety.otherAttacked);
    // (The whole list would throw: the queen could take the king.)
    GeneratedMove moves[kMaxMoves];
    // The knight on h1 has one way to g3. Asking for a single square and piece avoids the queen's
    // capture of the king, on which the full list fails.
    ASSERT_EQ(generateLegalMovesTo(position, cellIndex(7, 3), moves, WhiteKnight, &safety), 1);
    // From g3 the knight does not attack e8. The sign comes from the queen on e2, whose open line
    // the move leaves as it was, and it must be found with and without the known state.
    EXPECT_TRUE(givesCheck(position, moves[0], &safety));
    EXPECT_TRUE(givesCheck(position, moves[0]));
}

TEST(ParseMoveEntry, ReadsEveryKind) {
    const Position white = initialPosition();
    Position black = white;
    // An odd ply count means Black to move, which the entry for castling needs: its text names no
    // rank, so the king's squares are taken on rank 8 instead of 1.
    black.plyCount = 1;
    struct Row {
        const char* entry;
        const Position* position;
        // A move is its kind, then file and rank of the square left and of the one reached, so
        // e2-e4 is 5, 2, 5, 4. The entries are only read, not checked for legality: Qd1xd7 could
        // not be played from the initial position.
        Move move;
    } rows[] = {
        {"*  e2-e4", &white, {Quiet, 5, 2, 5, 4}},
        {"? Ng1-f3 +", &white, {Quiet, 7, 1, 6, 3}},
        {"\xA0 Qd1xd7 +", &white, {Capture, 4, 1, 4, 7}},
        {"*  e5xd6 e.p.", &white, {EnPassant, 5, 5, 4, 6}},
        {"*  O-O", &white, {CastleKingSide, 5, 1, 7, 1}},
        {"*  O-O-O +", &black, {CastleQueenSide, 5, 8, 3, 8}},
        {"*  e7-e8 =Q", &white, {PromoteQueen, 5, 7, 5, 8}},
        {"*  e7xd8 =R +", &white, {CapturePromoteRook, 5, 7, 4, 8}},
        {"*  b2-b1 =B", &black, {PromoteBishop, 2, 2, 2, 1}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(parseMoveEntry(row.entry, *row.position), row.move) << row.entry;
}

TEST(FatalErrors, CarryTheirTexts) {
    Position position = initialPosition();
    try {
        // e4 is empty at the start, and 57 is the number that must appear in front of the square
        // in the error text.
        makeMove(position, Move{Quiet, 5, 4, 5, 5}, 57);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "57:e4 Nothing on this square");
    }
    // A king is not among the pieces a pawn can become, so the reader must throw instead of
    // choosing some kind.
    EXPECT_THROW(parseMoveEntry("*  e7-e8 =K", position), FatalError);

    // A set-up board whose flags still allow castling but whose rook is gone.
    Board board = emptyBoard();
    board[cellIndex(5, 1)] = WhiteKing;
    board[cellIndex(5, 8)] = BlackKing;
    Position noRook;
    resetPosition(noRook, StartSetup{true, &board, true, 0, 0});
    try {
        GeneratedMove moves[kMaxMoves];
        // The same position as in the perft test, given to the generator directly to show that the
        // error is raised there too.
        generateLegalMoves(noRook, moves, true);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "No KR to castle with");
    }

    Board noKing = emptyBoard();
    noKing[cellIndex(5, 8)] = BlackKing;
    // There is a black king but no white one, so the question about the white king has no square
    // to start from.
    EXPECT_THROW(whiteKingAttacked(noKing), FatalError);
    try {
        blackKingAttacked(emptyBoard());
    } catch (const FatalError& e) {
        EXPECT_EQ(e.text(), "No Black King");
    }
}

} // namespace
} // namespace zrk
