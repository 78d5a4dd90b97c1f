/*
 * Builds boards, plays moves on them and tells whether a square or a king is attacked. A board is
 * a grid of byte codes in which OffBoard cells surround the 64 squares, and the attack tests rely
 * on that border to end a slide. resetPosition must fill a Position before makeMove plays on it;
 * makeMove then keeps the board, the castling bits, the en passant file and the ply count in step,
 * without asking whether the move leaves a king attacked. The king tests find the king by scanning
 * and hand its cell to squareAttacked.
 */
#include "rules/position.h"

#include <cstring>
#include <string>

#include "platform/fatal_error.h"

namespace zrk {

Board emptyBoard() {
    Board board;
    // The border comes from filling everything first; the loops then open just the 64 playing
    // squares.
    board.fill(OffBoard);
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) board[cellIndex(file, rank)] = Empty;
    return board;
}

Board initialBoard() {
    // Indexed by file from 1, so entry 0 is a filler that is not read.
    static constexpr std::uint8_t kBackRank[9] = {0,           WhiteRook,   WhiteKnight,
                                                  WhiteBishop, WhiteQueen,  WhiteKing,
                                                  WhiteBishop, WhiteKnight, WhiteRook};
    Board board = emptyBoard();
    for (int file = 1; file <= 8; ++file) {
        board[cellIndex(file, 1)] = kBackRank[file];
        board[cellIndex(file, 2)] = WhitePawn;
        board[cellIndex(file, 7)] = BlackPawn;
        // Relies on each Black code being the White code of the same piece plus 6.
        board[cellIndex(file, 8)] = kBackRank[file] + 6;
    }
    return board;
}

void resetPosition(Position& position, const StartSetup& start) {
    // Ply 1 makes Black the side to move while moveNumber() still gives 1, since 1 / 2 + 1 is 1.
    position.plyCount = (start.setUpStart && !start.whiteStarts) ? 1 : 0;
    position.castlingLost = start.startFlags;
    position.enPassantFile = start.enPassantFile;
    if (start.setUpStart && start.startBoard) {
        // Only the playing squares are copied and the border is written anew, so the result does
        // not depend on what the given board holds outside them.
        position.board.fill(OffBoard);
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                position.board[cellIndex(file, rank)] = (*start.startBoard)[cellIndex(file, rank)];
    } else {
        position.board = initialBoard();
    }
}

namespace {

std::string squareName(int file, int rank) {
    std::string name;
    name += static_cast<char>('a' + file - 1);
    name += static_cast<char>('0' + rank);
    return name;
}

std::uint16_t cornerBit(int file, int rank) {
    if (file == 1 && rank == 1) return A1Touched;
    if (file == 8 && rank == 1) return H1Touched;
    if (file == 1 && rank == 8) return A8Touched;
    if (file == 8 && rank == 8) return H8Touched;
    return 0;
}

bool isRook(int code) {
    return code == WhiteRook || code == BlackRook;
}

} // namespace

void makeMove(Position& position, const Move& move, int nodeId) {
    Board& board = position.board;
    // Tested before cellIndex is used, because a file or rank outside 1 to 8 does not name a
    // playing square.
    auto onBoard = [](int v) { return v >= 1 && v <= 8; };
    if (!onBoard(move.fromFile) || !onBoard(move.fromRank) || !onBoard(move.toFile) ||
        !onBoard(move.toRank)) {
        std::string name;
        name += static_cast<char>('a' + move.fromFile - 1);
        name += static_cast<char>('0' + move.fromRank);
        throw FatalError(std::to_string(nodeId) + ":" + name + " Nothing on this square");
    }
    const int from = cellIndex(move.fromFile, move.fromRank);
    const int to = cellIndex(move.toFile, move.toRank);
    const int piece = board[from];
    if (piece == Empty || piece == OffBoard)
        throw FatalError(std::to_string(nodeId) + ":" + squareName(move.fromFile, move.fromRank) +
                         " Nothing on this square");

    // Castling bits are only added here, never removed, so a king that returns to its first square
    // still cannot castle.
    if (piece == WhiteKing) position.castlingLost |= WhiteKingMoved;
    if (piece == BlackKing) position.castlingLost |= BlackKingMoved;
    // A move from or to a corner takes that side's castling away.
    if ((move.fromFile == 1 || move.fromFile == 8) && (move.fromRank == 1 || move.fromRank == 8))
        position.castlingLost |= cornerBit(move.fromFile, move.fromRank);
    // The target counts too: a capture on h8 sets H8Touched, so a different rook arriving there
    // later does not bring the right back.
    if ((move.toFile == 1 || move.toFile == 8) && (move.toRank == 1 || move.toRank == 8))
        position.castlingLost |= cornerBit(move.toFile, move.toRank);

    board[from] = Empty;
    board[to] = static_cast<std::uint8_t>(piece);

    // Read only by the promotion cases, where the moving piece is a pawn; any other piece gives
    // false.
    const bool white = piece == WhitePawn;
    switch (move.kind) {
    case EnPassant:
        // The captured pawn stands beside the starting square, not on the target: e5 to d6 empties
        // d5, and e4 to d3 empties d4.
        board[cellIndex(move.toFile, move.fromRank == 5 ? 5 : 4)] = Empty;
        break;
    case CastleKingSide: {
        // The king has already been put on its target by the general step above; what remains is
        // to bring the rook from the h-file to the f-file of the same rank.
        const int rookCell = cellIndex(8, move.fromRank);
        if (!isRook(board[rookCell])) throw FatalError("No KR to castle with");
        board[cellIndex(6, move.fromRank)] = board[rookCell];
        board[rookCell] = Empty;
        break;
    }
    case CastleQueenSide: {
        const int rookCell = cellIndex(1, move.fromRank);
        if (!isRook(board[rookCell])) throw FatalError("No QR to castle with");
        board[cellIndex(4, move.fromRank)] = board[rookCell];
        board[rookCell] = Empty;
        break;
    }
    case PromoteQueen:
    case CapturePromoteQueen:
        board[to] = white ? WhiteQueen : BlackQueen;
        break;
    case PromoteRook:
    case CapturePromoteRook:
        board[to] = white ? WhiteRook : BlackRook;
        break;
    case PromoteBishop:
    case CapturePromoteBishop:
        board[to] = white ? WhiteBishop : BlackBishop;
        break;
    case PromoteKnight:
    case CapturePromoteKnight:
        board[to] = white ? WhiteKnight : BlackKnight;
        break;
    default:
        break;
    }

    // The offer lasts for one reply, so it is cleared on every move before a new one may be set.
    position.enPassantFile = 0;
    const int distance = move.fromRank - move.toRank;
    if (distance == 2 || distance == -2) {
        // Neighbours on the same rank are one file step away; beside the a- and h-files that is a
        // border cell, which matches no pawn. After e2 to e4 with a Black pawn on d4, the left
        // neighbour matches and the file becomes 5.
        const int left = board[to - kFileStep];
        const int right = board[to + kFileStep];
        if ((board[to] == WhitePawn && (left == BlackPawn || right == BlackPawn)) ||
            (board[to] == BlackPawn && (left == WhitePawn || right == WhitePawn)))
            position.enPassantFile = static_cast<std::int16_t>(move.fromFile);
    }
    ++position.plyCount;
}

// Looks outward from the square for each kind of attacker instead of generating moves. The content
// of the square itself is not read, so it may be empty or hold a piece of either colour.
bool squareAttacked(const Board& board, int cell, bool byWhite) {
    const int pawn = byWhite ? WhitePawn : BlackPawn;
    const int rook = byWhite ? WhiteRook : BlackRook;
    const int knight = byWhite ? WhiteKnight : BlackKnight;
    const int bishop = byWhite ? WhiteBishop : BlackBishop;
    const int queen = byWhite ? WhiteQueen : BlackQueen;
    const int king = byWhite ? WhiteKing : BlackKing;

    // A White pawn attacks towards rank 8, so it stands one rank below the square it attacks.
    const int pawnRank = byWhite ? -kRankStep : kRankStep;
    if (board[cell - kFileStep + pawnRank] == pawn || board[cell + kFileStep + pawnRank] == pawn)
        return true;

    static constexpr int kStraight[4] = {kFileStep, -kFileStep, kRankStep, -kRankStep};
    for (int step : kStraight) {
        int at = cell + step;
        while (board[at] == Empty) at += step;
        if (board[at] == rook || board[at] == queen) return true;
    }
    // One file is 12 cells and one rank is 1, so 13 is a file up and a rank up, and 11 a file up
    // and a rank down.
    static constexpr int kDiagonal[4] = {13, 11, -11, -13};
    for (int step : kDiagonal) {
        int at = cell + step;
        while (board[at] == Empty) at += step;
        if (board[at] == bishop || board[at] == queen) return true;
    }
    static constexpr int kKnight[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
    for (int step : kKnight)
        if (board[cell + step] == knight) return true;
    static constexpr int kKing[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
    for (int step : kKing)
        if (board[cell + step] == king) return true;
    return false;
}

namespace {

// Returns the cell of the first match, or -1 when the code is not on the board. The search works
// bytewise and needs each cell to be one byte.
int findKing(const Board& board, int code) {
    // Cells a1 to h8 in memory order are the scan order a1, a2 ... h8; the border holds no king.
    const int first = cellIndex(1, 1), last = cellIndex(8, 8);
    const void* at = std::memchr(board.data() + first, code, static_cast<size_t>(last - first + 1));
    return at ? static_cast<int>(static_cast<const std::uint8_t*>(at) - board.data()) : -1;
}

} // namespace

bool whiteKingAttacked(const Board& board) {
    const int king = findKing(board, WhiteKing);
    if (king < 0) throw FatalError("No White King");
    // The last argument names the attacking side, so it is the opposite of the king's colour.
    return squareAttacked(board, king, false);
}

bool blackKingAttacked(const Board& board) {
    const int king = findKing(board, BlackKing);
    if (king < 0) throw FatalError("No Black King");
    return squareAttacked(board, king, true);
}

bool materialFitsAGame(const Board& board, bool white) {
    int count[WhiteKing + 1] = {};
    // Shifts Black codes onto the White ones so that one table serves both colours; the range test
    // below then drops empty squares and the other side's pieces.
    const int base = white ? 0 : BlackPawn - WhitePawn;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int code = board[static_cast<size_t>(cellIndex(file, rank))] - base;
            if (code >= WhitePawn && code <= WhiteKing) ++count[code];
        }
    // Stops at zero, so a missing rook does not make up for an extra queen. With three queens and
    // three knights, 2 + 1 pieces are promoted and at most five pawns may remain.
    const auto beyond = [&](int type, int start) {
        return count[type] > start ? count[type] - start : 0;
    };
    const int promoted = beyond(WhiteQueen, 1) + beyond(WhiteRook, 2) + beyond(WhiteKnight, 2) +
                         beyond(WhiteBishop, 2);
    return count[WhitePawn] + promoted <= 8;
}

} // namespace zrk
