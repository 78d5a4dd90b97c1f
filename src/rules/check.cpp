#include "rules/movegen.h"

#include "rules/bitboards.h"
#include "rules/board_lines.h"

// What a move does to the kings: whether the mover's king is in check and whether a move gives
// check, decided from the lines through the move's squares where the kings are known.

namespace zrk {

using namespace board_lines;

KingSafety kingSafety(const Position& position) {
    int whiteKings = 0, whiteCell = -1, blackKings = 0, blackCell = -1;
    findKings(position.board, whiteKings, whiteCell, blackKings, blackCell);
    KingSafety safety;
    if (whiteKings != 1 || blackKings != 1) return safety;
    const bool white = position.whiteToMove();
    safety.valid = true;
    safety.moverInCheck = squareAttacked(position.board, white ? whiteCell : blackCell, !white);
    safety.otherAttacked = squareAttacked(position.board, white ? blackCell : whiteCell, white);
    safety.whiteKing = whiteCell;
    safety.blackKing = blackCell;
    return safety;
}

bool givesCheck(const Position& position, const GeneratedMove& move, const KingSafety* safety) {
    const bool plain = move.kind == Quiet || move.kind == Capture;
    if (safety && safety->valid && !safety->otherAttacked && plain) {
        // The other king is not attacked before the move, so only the moved piece itself or a
        // line opened through `from` can attack it after.
        const Board& board = position.board;
        const bool white = position.whiteToMove();
        const int king = white ? safety->blackKing : safety->whiteKing;
        const int from = move.from, to = move.to;
        const int piece = board[from];
        const int type = white ? piece : piece - 6;
        bool direct = false;
        switch (type) {
        case WhitePawn:
            direct =
                white ? (king == to + 13 || king == to - 11) : (king == to - 13 || king == to + 11);
            break;
        case WhiteKnight:
            for (int step : kKnightSteps) direct = direct || to + step == king;
            break;
        case WhiteRook:
        case WhiteBishop:
        case WhiteQueen: {
            const int step = lineStep(to, king);
            if (step != 0 && (type == WhiteQueen || isStraightStep(step) == (type == WhiteRook)))
                direct = firstTakenAfter(board, to, step, from, -1) == king;
            break;
        }
        default:
            break;
        }
        if (direct) return true;
        const int step = lineStep(king, from);
        if (step == 0) return false;
        const int first = firstTakenAfter(board, king, step, from, to);
        return first != to && slidesAlong(board[static_cast<size_t>(first)], step, white);
    }
    // The move is played on a copy of the board only: a generated move needs none of the checks
    // and bookkeeping of makeMove.
    Board after = position.board;
    const bool white = position.whiteToMove();
    const std::uint8_t piece = after[move.from];
    after[move.from] = Empty;
    after[move.to] = isPromotion(move.kind) ? promotedPieceOf(move.kind, white) : piece;
    if (move.kind == EnPassant) {
        after[static_cast<size_t>(cellIndex(fileOfCell(move.to), rankOfCell(move.from)))] = Empty;
    } else if (move.kind == CastleKingSide || move.kind == CastleQueenSide) {
        const int rank = rankOfCell(move.from);
        const bool kingSide = move.kind == CastleKingSide;
        const size_t rookFrom = static_cast<size_t>(cellIndex(kingSide ? 8 : 1, rank));
        const size_t rookTo = static_cast<size_t>(cellIndex(kingSide ? 6 : 4, rank));
        after[rookTo] = after[rookFrom];
        after[rookFrom] = Empty;
    }
    return white ? blackKingAttacked(after) : whiteKingAttacked(after);
}

} // namespace zrk
