#include "rules/movegen.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/fatal_error.h"
#include "rules/bitboards.h"
#include "rules/board_lines.h"

namespace zrk {

Move GeneratedMove::toMove() const {
    return Move{static_cast<MoveKind>(kind), fileOfCell(from), rankOfCell(from), fileOfCell(to),
                rankOfCell(to)};
}

namespace {

using namespace board_lines;

// Generates the moves of one position into out. The board copy is changed only inside
// tryCandidate, which restores every cell it touched before it returns.
class Generator {
public:
    Generator(const Position& position, GeneratedMove* out, bool withChecks, int onlyTo,
              int onlyType = 0, const KingSafety* safety = nullptr)
        : board_(position.board), out_(out), withChecks_(withChecks), onlyTo_(onlyTo),
          onlyType_(onlyType), white_(position.whiteToMove()), epFile_(position.enPassantFile),
          castlingLost_(position.castlingLost) {
        int whiteKings = 1, whiteCell = safety ? safety->whiteKing : -1, blackKings = 1,
            blackCell = safety ? safety->blackKing : -1;
        if (!(safety && safety->valid && onlyTo_ >= 0))
            findKings(board_, whiteKings, whiteCell, blackKings, blackCell);
        // With anything but one king a side, search the kings after every candidate exactly as
        // the plain rule does; the fast path relies on knowing both squares.
        exactScan_ = whiteKings != 1 || blackKings != 1;
        ownKing_ = white_ ? whiteCell : blackCell;
        otherKing_ = white_ ? blackCell : whiteCell;
        ownKingCode_ = white_ ? WhiteKing : BlackKing;
        otherKingCode_ = white_ ? BlackKing : WhiteKing;
        if (onlyTo_ >= 0) {
            // Few candidates: with what is known of the kings, each is tested along its one line
            // to the king; otherwise each is played and tested.
            if (safety && safety->valid && !exactScan_) {
                ownInCheck_ = safety->moverInCheck;
                knownInCheck_ = true;
                linePins_ = true;
            } else {
                testEveryCandidate_ = true;
            }
        } else if (exactScan_) {
            shieldsOwnKing_.fill(0);
            shieldsOtherKing_.fill(0);
            checkSquares_.fill(0);
        } else if (!withChecks_) {
            shieldsOtherKing_.fill(0);
            checkSquares_.fill(0);
        }
        if (onlyTo_ < 0 && !exactScan_) {
            // A move can leave its own king attacked only by uncovering a line from the king, so
            // only the first own piece on each ray from the king needs the test (and every king
            // move, en passant and any move while in check). Likewise a move can give check only
            // with the piece it puts on a line or knight jump of the other king, or by uncovering
            // a line from that king.
            ownInCheck_ = squareAttacked(board_, ownKing_, !white_);
            knownInCheck_ = true;
            otherInCheck_ = withChecks_ && squareAttacked(board_, otherKing_, white_);
            markShields(ownKing_, !white_, shieldsOwnKing_);
            if (withChecks_) {
                markShields(otherKing_, white_, shieldsOtherKing_);
                markCheckSquares();
            }
        }
    }

    int run() {
        if (onlyTo_ >= 0) return runTargeted();
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank) generateFromSquare(cellIndex(file, rank), rank);
        return count_;
    }

private:
    bool own(int code) const { return white_ ? isWhitePiece(code) : isBlackPiece(code); }
    bool enemy(int code) const { return white_ ? isBlackPiece(code) : isWhitePiece(code); }

    bool ownKingAttacked(int kingCell) const {
        if (exactScan_) return white_ ? whiteKingAttacked(board_) : blackKingAttacked(board_);
        return squareAttacked(board_, kingCell, !white_);
    }
    bool otherKingAttacked() const {
        if (exactScan_) return white_ ? blackKingAttacked(board_) : whiteKingAttacked(board_);
        return squareAttacked(board_, otherKing_, white_);
    }

    // Marks the mover's pieces that alone stand between the king and a slider of the given
    // colour that would attack it along that line.
    void markShields(int king, bool sliderWhite, std::array<std::uint8_t, 144>& table) {
        table.fill(0);
        const int rook = sliderWhite ? WhiteRook : BlackRook;
        const int bishop = sliderWhite ? WhiteBishop : BlackBishop;
        const int queen = sliderWhite ? WhiteQueen : BlackQueen;
        for (int step : kAllSteps) {
            int at = king + step;
            while (board_[at] == Empty) at += step;
            if (!own(board_[at])) continue;
            int beyond = at + step;
            while (board_[beyond] == Empty) beyond += step;
            const int slider = board_[beyond];
            const bool straight = step == 1 || step == -1 || step == 12 || step == -12;
            if (slider == queen || slider == (straight ? rook : bishop))
                table[static_cast<size_t>(at)] = 1;
        }
    }

    // The squares from which a piece of each kind would attack the other king as the board
    // stands: along each line up to and including the first piece, the knight jumps, and the two
    // squares from which a pawn of the mover takes towards the king.
    enum CheckSquare : std::uint8_t { Straight = 1, Diagonal = 2, KnightJump = 4, PawnTake = 8 };

    void markCheckSquares() {
        checkSquares_.fill(0);
        const int k = otherKing_;
        for (int step : kAllSteps) {
            const bool straight = step == 1 || step == -1 || step == 12 || step == -12;
            const std::uint8_t bit = straight ? Straight : Diagonal;
            int at = k + step;
            for (; board_[at] == Empty; at += step) checkSquares_[static_cast<size_t>(at)] |= bit;
            if (board_[at] != OffBoard) checkSquares_[static_cast<size_t>(at)] |= bit;
        }
        for (int step : kKnightSteps) checkSquares_[static_cast<size_t>(k + step)] |= KnightJump;
        // A White pawn takes towards rank 8: from k - 13 and k + 11 (one rank below the king).
        checkSquares_[static_cast<size_t>(white_ ? k - 13 : k - 11)] |= PawnTake;
        checkSquares_[static_cast<size_t>(white_ ? k + 11 : k + 13)] |= PawnTake;
    }

    // True when the piece now on `to` attacks the other king by itself, for a move that is no
    // promotion, castling or en passant: such a move cannot open a line for its own piece.
    bool attacksOtherKingDirectly(int piece, int to) const {
        static constexpr std::uint8_t kByType[7] = {
            0, PawnTake, Straight, KnightJump, Diagonal, Straight | Diagonal, 0};
        return (checkSquares_[static_cast<size_t>(to)] & kByType[piece > 6 ? piece - 6 : piece]) !=
               0;
    }

    // The moves to one square, found backwards from it: the pawns, knights and king that stand
    // where they could step or jump from, the first piece along each line, and castling. They
    // are tried in the order the whole list would have them (by from-square, then kind).
    int runTargeted() {
        const int t = onlyTo_;
        const int target = board_[t];
        if (target == OffBoard || own(target)) return 0;
        struct Candidate {
            int from;
            int kind;
        };
        Candidate found[64];
        int n = 0;
        auto add = [&](int from, int kind) { found[n++] = Candidate{from, kind}; };
        auto addPromotions = [&](int from, int first) {
            for (int kind = first; kind < first + 4; ++kind) add(from, kind);
        };
        const bool empty = target == Empty;
        const int rank = rankOfCell(t), file = fileOfCell(t);
        const bool any = onlyType_ == 0;
        const bool pawns = any || onlyType_ == WhitePawn, knights = any || onlyType_ == WhiteKnight,
                   rooks = any || onlyType_ == WhiteRook, bishops = any || onlyType_ == WhiteBishop,
                   queens = any || onlyType_ == WhiteQueen,
                   kingWanted = any || onlyType_ == WhiteKing;
        const int pawn = white_ ? WhitePawn : BlackPawn;
        const int forward = white_ ? 1 : -1;
        const int lastFromRank = white_ ? 7 : 2;
        if (!pawns) {
        } else if (empty) {
            const int single = t - forward;
            if (board_[single] == pawn) {
                if (rankOfCell(single) == lastFromRank)
                    addPromotions(single, PromoteQueen);
                else
                    add(single, Quiet);
            }
            const int doubleFrom = t - 2 * forward;
            if (rank == (white_ ? 4 : 5) && board_[single] == Empty && board_[doubleFrom] == pawn)
                add(doubleFrom, Quiet);
            if (epFile_ != 0 && file == epFile_ && rank == (white_ ? 6 : 3)) {
                for (int side : {-kFileStep, kFileStep})
                    if (board_[single + side] == pawn) add(single + side, EnPassant);
            }
        } else {
            for (int side : {-kFileStep, kFileStep}) {
                const int from = t - forward + side;
                if (board_[from] != pawn) continue;
                if (rankOfCell(from) == lastFromRank)
                    addPromotions(from, CapturePromoteQueen);
                else
                    add(from, Capture);
            }
        }
        const int kind = empty ? Quiet : Capture;
        const int knight = white_ ? WhiteKnight : BlackKnight;
        if (knights)
            for (int step : kKnightSteps)
                if (board_[t + step] == knight) add(t + step, kind);
        // The first piece along each line, when it is a slider of the mover that moves along it.
        const int queen = white_ ? WhiteQueen : BlackQueen;
        // The lines are searched on the squares that hold a piece, a word at a time: walking
        // them cell by cell stops at a place no branch predictor can foresee.
        const bool sliders = rooks || bishops || queens;
        const std::uint64_t occupied = sliders ? occupiedSquares(board_) : 0;
        const int square = (file - 1) * 8 + rank - 1;
        auto slidersAlong = [&](int firstDirection, int slider, bool sliderWanted) {
            for (int d = firstDirection; d < firstDirection + 4; ++d) {
                const int at = firstPieceAlong(occupied, square, d);
                if (at < 0) continue;
                const int piece = board_[at];
                if ((piece == slider && sliderWanted) || (piece == queen && queens)) add(at, kind);
            }
        };
        if (rooks || queens) slidersAlong(0, white_ ? WhiteRook : BlackRook, rooks);
        if (bishops || queens) slidersAlong(4, white_ ? WhiteBishop : BlackBishop, bishops);
        if (kingWanted)
            for (int step : kAllSteps)
                if (board_[t + step] == ownKingCode_) add(t + step, kind);
        // Sorted as the whole list has them; at most a few candidates.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && (found[j - 1].from > found[j].from ||
                                      (found[j - 1].from == found[j].from &&
                                       found[j - 1].kind > found[j].kind));
                 --j)
                std::swap(found[j - 1], found[j]);
        const int homeRank = white_ ? 1 : 8;
        const int kingHome = cellIndex(5, homeRank);
        bool castlingTried = !kingWanted;
        for (int i = 0; i < n; ++i) {
            // Castling comes after the king's steps from e1 (e8), where the list has it.
            if (!castlingTried && found[i].from > kingHome) {
                tryCastlingTo(t, kingHome, homeRank);
                castlingTried = true;
            }
            tryCandidate(found[i].kind, found[i].from, t);
        }
        if (!castlingTried) tryCastlingTo(t, kingHome, homeRank);
        return count_;
    }

    void tryCastlingTo(int t, int kingHome, int homeRank) {
        if ((t == cellIndex(7, homeRank) || t == cellIndex(3, homeRank)) &&
            board_[kingHome] == ownKingCode_)
            castling(kingHome, homeRank);
    }

    // False when the piece on the cell cannot reach the one target square asked for, whatever
    // stands between: its moves need not be generated at all.
    bool mayReachTarget(int cell, int type) const {
        if (onlyTo_ < 0) return true;
        const int df = fileOfCell(onlyTo_) - fileOfCell(cell);
        const int dr = rankOfCell(onlyTo_) - rankOfCell(cell);
        const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
        switch (type) {
        case WhitePawn:
            return adf <= 1 && adr >= 1 && adr <= 2 && (white_ ? dr > 0 : dr < 0);
        case WhiteKnight:
            return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
        case WhiteRook:
            return df == 0 || dr == 0;
        case WhiteBishop:
            return adf == adr;
        case WhiteQueen:
            return df == 0 || dr == 0 || adf == adr;
        case WhiteKing:
            return (adf <= 1 && adr <= 1) || (dr == 0 && adf == 2);
        default:
            return false;
        }
    }

    void generateFromSquare(int cell, int rank) {
        const int piece = board_[cell];
        if (!own(piece)) return;
        if (!mayReachTarget(cell, white_ ? piece : piece - 6)) return;
        switch (white_ ? piece : piece - 6) {
        case WhitePawn:
            if (white_)
                whitePawn(cell, rank);
            else
                blackPawn(cell, rank);
            break;
        case WhiteKnight:
            for (int step : kKnightSteps) single(cell, cell + step);
            break;
        case WhiteRook:
            for (int step : kRookSteps) slide(cell, step);
            break;
        case WhiteBishop:
            for (int step : kBishopSteps) slide(cell, step);
            break;
        case WhiteQueen:
            for (int step : kAllSteps) slide(cell, step);
            break;
        case WhiteKing:
            for (int step : kAllSteps) single(cell, cell + step);
            castling(cell, rank);
            break;
        default:
            break;
        }
    }

    void single(int from, int to) {
        const int target = board_[to];
        if (target == Empty)
            tryCandidate(Quiet, from, to);
        else if (enemy(target))
            tryCandidate(Capture, from, to);
    }

    void slide(int from, int step) {
        for (int to = from + step;; to += step) {
            const int target = board_[to];
            if (target == Empty) {
                tryCandidate(Quiet, from, to);
                continue;
            }
            if (enemy(target)) tryCandidate(Capture, from, to);
            return;
        }
    }

    void promotions(int from, int to, int firstKind) {
        for (int kind = firstKind; kind < firstKind + 4; ++kind) tryCandidate(kind, from, to);
    }

    void whitePawn(int cell, int rank) {
        const int file = fileOfCell(cell);
        if (rank == 7) {
            if (board_[cell + 1] == Empty) promotions(cell, cell + 1, PromoteQueen);
            if (enemy(board_[cell - 11])) promotions(cell, cell - 11, CapturePromoteQueen);
            if (enemy(board_[cell + 13])) promotions(cell, cell + 13, CapturePromoteQueen);
        } else {
            if (board_[cell + 1] == Empty) tryCandidate(Quiet, cell, cell + 1);
            if (enemy(board_[cell - 11])) tryCandidate(Capture, cell, cell - 11);
            if (enemy(board_[cell + 13])) tryCandidate(Capture, cell, cell + 13);
        }
        if (rank == 2 && board_[cell + 1] == Empty && board_[cell + 2] == Empty)
            tryCandidate(Quiet, cell, cell + 2);
        if (epFile_ != 0 && (epFile_ - file == 1 || file - epFile_ == 1) && rank == 5)
            tryCandidate(EnPassant, cell, cellIndex(epFile_, 6));
    }

    void blackPawn(int cell, int rank) {
        const int file = fileOfCell(cell);
        if (rank == 2) {
            if (board_[cell - 1] == Empty) promotions(cell, cell - 1, PromoteQueen);
            if (enemy(board_[cell - 13])) promotions(cell, cell - 13, CapturePromoteQueen);
            if (enemy(board_[cell + 11])) promotions(cell, cell + 11, CapturePromoteQueen);
        } else {
            if (board_[cell - 1] == Empty) tryCandidate(Quiet, cell, cell - 1);
            if (enemy(board_[cell - 13])) tryCandidate(Capture, cell, cell - 13);
            if (enemy(board_[cell + 11])) tryCandidate(Capture, cell, cell + 11);
        }
        if (rank == 7 && board_[cell - 1] == Empty && board_[cell - 2] == Empty)
            tryCandidate(Quiet, cell, cell - 2);
        if (epFile_ != 0 && (epFile_ - file == 1 || file - epFile_ == 1) && rank == 4)
            tryCandidate(EnPassant, cell, cellIndex(epFile_, 3));
    }

    // The king is lifted from e, put on the square, tested and put back.
    bool kingSafeOn(int from, int square) {
        const std::uint8_t king = board_[from];
        board_[from] = Empty;
        board_[square] = king;
        const bool attacked = ownKingAttacked(square);
        board_[square] = Empty;
        board_[from] = king;
        return !attacked;
    }

    void castling(int cell, int rank) {
        const int homeRank = white_ ? 1 : 8;
        if (cell != cellIndex(5, homeRank) || rank != homeRank) return;
        const std::uint16_t kingBit = white_ ? WhiteKingMoved : BlackKingMoved;
        const std::uint16_t shortBit = white_ ? H1Touched : H8Touched;
        const std::uint16_t longBit = white_ ? A1Touched : A8Touched;
        const int f = cellIndex(6, rank), g = cellIndex(7, rank);
        const int d = cellIndex(4, rank), c = cellIndex(3, rank), b = cellIndex(2, rank);
        // The cheap tests first: the rights and the empty squares rule out castling far more
        // often than an attack does.
        if (!(castlingLost_ & (kingBit | shortBit)) && board_[f] == Empty && board_[g] == Empty &&
            !kingInCheckOn(cell) && kingSafeOn(cell, f) && kingSafeOn(cell, g))
            tryCandidate(CastleKingSide, cell, g);
        if (!(castlingLost_ & (kingBit | longBit)) && board_[d] == Empty && board_[c] == Empty &&
            board_[b] == Empty && !kingInCheckOn(cell) && kingSafeOn(cell, d) &&
            kingSafeOn(cell, c))
            tryCandidate(CastleQueenSide, cell, c);
    }

    // Whether the king on its home cell is in check. With both kings known the state worked out
    // for the position is the answer; otherwise the board is searched as the plain rule does.
    bool kingInCheckOn(int cell) const {
        if (knownInCheck_) return ownInCheck_;
        return ownKingAttacked(cell);
    }

    static std::uint8_t promotedPiece(int kind, bool white) { return promotedPieceOf(kind, white); }

    void tryCandidate(int kind, int from, int to) {
        if (onlyTo_ >= 0 && to != onlyTo_) return;
        const std::uint8_t piece = board_[from];
        const std::uint8_t captured = board_[to];
        // Most moves can neither uncover the own king nor check but by the piece itself: they
        // are decided from the tables of the position, without touching the board.
        if (kind <= Capture && !exactScan_ && !testEveryCandidate_ && !ownInCheck_ &&
            piece != ownKingCode_ &&
            (linePins_ ? !uncoversOwnKing(from, to)
                       : !shieldsOwnKing_[static_cast<size_t>(from)]) &&
            captured != otherKingCode_ &&
            !(withChecks_ && (otherInCheck_ || shieldsOtherKing_[static_cast<size_t>(from)]))) {
            out_[count_++] = GeneratedMove{
                static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(from),
                static_cast<std::uint8_t>(to), withChecks_ && attacksOtherKingDirectly(piece, to)};
            return;
        }
        int extraCell = -1, extraCell2 = -1;
        std::uint8_t extraSaved = 0, extraSaved2 = 0;

        board_[to] = isPromotion(kind) ? promotedPiece(kind, white_) : piece;
        board_[from] = Empty;
        if (kind == EnPassant) {
            extraCell = cellIndex(fileOfCell(to), rankOfCell(from) == 5 ? 5 : 4);
            extraSaved = board_[extraCell];
            board_[extraCell] = Empty;
        } else if (kind == CastleKingSide || kind == CastleQueenSide) {
            const int rank = rankOfCell(from);
            const int rookFrom = cellIndex(kind == CastleKingSide ? 8 : 1, rank);
            const int rookTo = cellIndex(kind == CastleKingSide ? 6 : 4, rank);
            const std::uint8_t rook = board_[rookFrom];
            if (rook != WhiteRook && rook != BlackRook) {
                board_[from] = piece;
                board_[to] = captured;
                throw FatalError(kind == CastleKingSide ? "No KR to castle with"
                                                        : "No QR to castle with");
            }
            extraCell = rookFrom, extraSaved = rook, board_[rookFrom] = Empty;
            extraCell2 = rookTo, extraSaved2 = board_[rookTo], board_[rookTo] = rook;
        }

        const bool capturedOtherKing = captured == otherKingCode_ || extraSaved == otherKingCode_;
        const bool kingMove = piece == ownKingCode_;
        const int kingCell = kingMove ? to : ownKing_;
        const bool special = kind == EnPassant || kind == CastleKingSide || kind == CastleQueenSide;
        const bool ownTest = exactScan_ || testEveryCandidate_ || ownInCheck_ || kingMove ||
                             special || linePins_ || shieldsOwnKing_[static_cast<size_t>(from)];
        const bool checkTest =
            exactScan_ || (withChecks_ && (otherInCheck_ || special || isPromotion(kind) ||
                                           shieldsOtherKing_[static_cast<size_t>(from)]));
        bool illegal = false;
        bool check = false;
        try {
            if (ownTest) illegal = ownKingAttacked(kingCell);
            if (capturedOtherKing && !exactScan_)
                throw FatalError(white_ ? "No Black King" : "No White King");
            if (checkTest)
                check = otherKingAttacked();
            else if (withChecks_)
                check = attacksOtherKingDirectly(board_[to], to);
        } catch (...) {
            undo(from, to, piece, captured, extraCell, extraSaved, extraCell2, extraSaved2);
            throw;
        }
        undo(from, to, piece, captured, extraCell, extraSaved, extraCell2, extraSaved2);
        if (illegal) return;
        out_[count_++] =
            GeneratedMove{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(from),
                          static_cast<std::uint8_t>(to), check && withChecks_};
    }

    // True when the piece moving from `from` to `to` leaves the own king open to a slider on
    // the line through `from`.
    bool uncoversOwnKing(int from, int to) const {
        const int step = lineStep(ownKing_, from);
        if (step == 0) return false;
        // `from` shields the king only when nothing stands between them; a move that stays on
        // the line keeps shielding it.
        for (int at = ownKing_ + step; at != from; at += step)
            if (at == to || board_[static_cast<size_t>(at)] != Empty) return false;
        int beyond = from + step;
        while (beyond != to && board_[static_cast<size_t>(beyond)] == Empty) beyond += step;
        if (beyond == to) return false;
        return slidesAlong(board_[static_cast<size_t>(beyond)], step, !white_);
    }

    void undo(int from, int to, std::uint8_t piece, std::uint8_t captured, int extraCell,
              std::uint8_t extraSaved, int extraCell2, std::uint8_t extraSaved2) {
        if (extraCell2 >= 0) board_[extraCell2] = extraSaved2;
        if (extraCell >= 0) board_[extraCell] = extraSaved;
        board_[to] = captured;
        board_[from] = piece;
    }

    Board board_;
    GeneratedMove* out_;
    bool withChecks_;
    int onlyTo_;   // a board cell: only moves to it are wanted; -1 for all
    int onlyType_; // with onlyTo_: only moves of this piece type (its White code); 0 for all
    bool white_;
    int epFile_;
    std::uint16_t castlingLost_;
    bool exactScan_ = false;
    int ownKing_ = -1, otherKing_ = -1;
    int ownKingCode_ = 0, otherKingCode_ = 0;
    bool ownInCheck_ = false, otherInCheck_ = false;
    bool knownInCheck_ = false; // ownInCheck_ holds the state of the position
    bool testEveryCandidate_ = false;
    bool linePins_ = false; // a candidate is tested along its line to the king only
    // Filled for the whole list only: the search for one square never reads them, and clearing
    // them would cost it more than the search itself.
    std::array<std::uint8_t, 144> shieldsOwnKing_;
    std::array<std::uint8_t, 144> shieldsOtherKing_;
    std::array<std::uint8_t, 144> checkSquares_;
    int count_ = 0;
};

std::uint64_t perftFrom(Position& position, int depth) {
    GeneratedMove moves[kMaxMoves];
    const int count = generateLegalMoves(position, moves, false);
    if (depth == 1) return static_cast<std::uint64_t>(count);
    std::uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        Position next = position;
        makeMove(next, moves[i].toMove(), 0);
        leaves += perftFrom(next, depth - 1);
    }
    return leaves;
}

} // namespace

int generateLegalMoves(const Position& position, GeneratedMove* out, bool withChecks) {
    int count = 0;
    if (bitboardLegalMoves(position, out, withChecks, count)) return count;
    return Generator(position, out, withChecks, -1).run();
}

int generateLegalMovesTo(const Position& position, int toCell, GeneratedMove* out, int pieceType,
                         const KingSafety* safety) {
    return Generator(position, out, false, toCell, pieceType, safety).run();
}

std::uint64_t perft(const Position& position, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    if (bitboardPerft(position, depth, leaves)) return leaves;
    Position work = position;
    return perftFrom(work, depth);
}

} // namespace zrk
