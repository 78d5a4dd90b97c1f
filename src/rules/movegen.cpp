#include "rules/movegen.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/fatal_error.h"
#include "rules/bitboards.h"

namespace zrk {

Move GeneratedMove::toMove() const {
    return Move{static_cast<MoveKind>(kind), fileOfCell(from), rankOfCell(from), fileOfCell(to),
                rankOfCell(to)};
}

namespace {

constexpr int kKnightSteps[8] = {-25, -23, -14, -10, 10, 14, 23, 25};
constexpr int kAllSteps[8] = {-13, -12, -11, -1, 1, 11, 12, 13};
constexpr int kRookSteps[4] = {-12, -1, 1, 12};
constexpr int kBishopSteps[4] = {-13, -11, 11, 13};

// The 64 playing squares as the bits of a word, file by file: bit (file - 1) * 8 + rank - 1.
// A file's eight cells stand side by side in the board array, so the squares that hold a piece
// are read eight at a time.
std::uint64_t occupiedSquares(const Board& board) {
    std::uint64_t all = 0;
    for (int file = 1; file <= 8; ++file) {
        std::uint64_t x;
        std::memcpy(&x, board.data() + cellIndex(file, 1), 8);
        // The high bit of every byte that is not zero (Empty), then those eight bits gathered
        // into the low byte, rank 1 lowest.
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
        const std::uint64_t taken = (((x & kLow7) + kLow7) | x) & kHigh;
        all |= (((taken >> 7) * 0x0102040810204080ULL) >> 56) << ((file - 1) * 8);
    }
    return all;
}

// For each square and each of the eight directions, the squares along that line from it, the
// square itself left out. Directions 0 to 3 are the rook's (towards file a, rank 1, rank 8,
// file h), 4 to 7 the bishop's (a1, a8, h1, h8 way). The first two of each kind lower the bit
// number as they go: the nearest square of such a line is its highest bit, of the others its
// lowest.
struct RayTable {
    std::array<std::array<std::uint64_t, 8>, 64> rays{};
    constexpr RayTable() {
        constexpr int df[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
        constexpr int dr[8] = {0, -1, 1, 0, -1, 1, -1, 1};
        for (int square = 0; square < 64; ++square)
            for (int d = 0; d < 8; ++d) {
                int f = square / 8 + df[d], r = square % 8 + dr[d];
                for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += df[d], r += dr[d])
                    rays[static_cast<size_t>(square)][static_cast<size_t>(d)] |= std::uint64_t{1}
                                                                                 << (f * 8 + r);
            }
    }
};
constexpr RayTable kRays;
constexpr bool kRayTowardsLowerBits[8] = {true, true, false, false, true, true, false, false};

// The cell of the first piece along direction d from the square, or -1 when the line is empty
// up to the edge.
int firstPieceAlong(std::uint64_t occupied, int square, int d) {
    const std::uint64_t met =
        kRays.rays[static_cast<size_t>(square)][static_cast<size_t>(d)] & occupied;
    if (met == 0) return -1;
    const int bit = kRayTowardsLowerBits[d] ? 63 - std::countl_zero(met) : std::countr_zero(met);
    return cellIndex(bit / 8 + 1, bit % 8 + 1);
}

// The step from one playing square towards another on the same rank, file or diagonal, or 0.
// Two squares differ by 12 * files + ranks, with both at most 7 either way, so the difference
// alone tells the line.
struct LineTable {
    std::array<std::int8_t, 183> step{};
    constexpr LineTable() {
        for (int df = -7; df <= 7; ++df)
            for (int dr = -7; dr <= 7; ++dr) {
                if (df == 0 && dr == 0) continue;
                const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
                if (df != 0 && dr != 0 && adf != adr) continue;
                const int sf = df > 0 ? 1 : df < 0 ? -1 : 0, sr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
                step[static_cast<size_t>(12 * df + dr + 91)] =
                    static_cast<std::int8_t>(12 * sf + sr);
            }
    }
};
constexpr LineTable kLines;

int lineStep(int from, int to) {
    return kLines.step[static_cast<size_t>(to - from + 91)];
}
bool isStraightStep(int step) {
    return step == 1 || step == -1 || step == 12 || step == -12;
}
// The slider of that colour that attacks along a line of this kind.
bool slidesAlong(int code, int step, bool white) {
    const int type = white ? code : code - 6;
    if (white ? !isWhitePiece(code) : !isBlackPiece(code)) return false;
    return type == WhiteQueen || type == (isStraightStep(step) ? WhiteRook : WhiteBishop);
}

// The first cell from `start` along `step` that holds a piece once a piece has moved from `from`
// to `to`: `from` reads as empty and `to` as taken.
int firstTakenAfter(const Board& board, int start, int step, int from, int to) {
    int at = start + step;
    while (at != to && (at == from || board[static_cast<size_t>(at)] == Empty)) at += step;
    return at;
}

std::uint8_t promotedPieceOf(int kind, bool white) {
    static constexpr std::uint8_t kWhite[4] = {WhiteQueen, WhiteRook, WhiteBishop, WhiteKnight};
    return static_cast<std::uint8_t>(kWhite[(kind - 5) % 4] + (white ? 0 : 6));
}

// Counts the kings of one colour (0, 1, or 2 for "more than one") and notes the first square,
// in the order a1, a2 ... h8.
void findKing(const Board& board, int code, int& count, int& cell) {
    const int first = cellIndex(1, 1), last = cellIndex(8, 8);
    const auto* begin = board.data();
    const void* at = std::memchr(begin + first, code, static_cast<size_t>(last - first + 1));
    if (!at) {
        count = 0;
        cell = -1;
        return;
    }
    cell = static_cast<int>(static_cast<const std::uint8_t*>(at) - begin);
    const void* again = std::memchr(begin + cell + 1, code, static_cast<size_t>(last - cell));
    count = again ? 2 : 1;
}

void findKings(const Board& board, int& whiteCount, int& whiteCell, int& blackCount,
               int& blackCell) {
    findKing(board, WhiteKing, whiteCount, whiteCell);
    findKing(board, BlackKing, blackCount, blackCell);
}

// Generates the moves of one position into out. The board copy is changed only inside
// tryCandidate,
// which restores every cell it touched before it returns.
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

constexpr char kPieceLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};
constexpr const char* kPromotionSuffix[4] = {" =Q", " =R", " =B", " =N"};

// Writes the long text into buf and returns its length (at most 14 characters).
int writeLongText(const GeneratedMove& move, int piece, char* buf) {
    int n = 0;
    auto put = [&](const char* text, int length) {
        std::memcpy(buf + n, text, static_cast<size_t>(length));
        n += length;
    };
    if (move.kind == CastleKingSide) {
        put(" O-O", 4);
    } else if (move.kind == CastleQueenSide) {
        put(" O-O-O", 6);
    } else {
        buf[0] = kPieceLetters[piece > 6 ? piece - 6 : piece];
        buf[1] = static_cast<char>('a' + fileOfCell(move.from) - 1);
        buf[2] = static_cast<char>('0' + rankOfCell(move.from));
        buf[3] = isCaptureKind(move.kind) ? 'x' : '-';
        buf[4] = static_cast<char>('a' + fileOfCell(move.to) - 1);
        buf[5] = static_cast<char>('0' + rankOfCell(move.to));
        n = 6;
        if (move.kind == EnPassant) put(" e.p.", 5);
        if (isPromotion(move.kind)) put(kPromotionSuffix[(move.kind - 5) % 4], 3);
    }
    if (move.givesCheck) put(" +", 2);
    return n;
}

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

int writeLongMoveText(const GeneratedMove& move, const Board& board, char* buf) {
    return writeLongText(move, board[move.from], buf);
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

std::string longMoveText(const GeneratedMove& move, const Board& board) {
    char buf[16];
    const int n = writeLongText(move, board[move.from], buf);
    return std::string(buf, static_cast<size_t>(n));
}

char treeMarkOf(std::string_view longText, std::span<const ChildMove> children) {
    // Every equal child counts, in ring order: the last one met decides.
    char mark = static_cast<char>(TreeMark::New);
    for (const ChildMove& child : children)
        if (child.longMove == longText)
            mark = static_cast<char>(child.isGame ? TreeMark::Game : TreeMark::Variation);
    return mark;
}

void buildLegalMoveList(const Position& position, std::span<const ChildMove> children,
                        LegalMoveList& list) {
    GeneratedMove moves[kMaxMoves];
    const int count = generateLegalMoves(position, moves, true);
    list.resize(static_cast<size_t>(count));
    char buf[20];
    for (int i = 0; i < count; ++i) {
        const int n = 2 + writeLongText(moves[i], position.board[moves[i].from], buf + 2);
        buf[1] = ' ';
        buf[0] = treeMarkOf(std::string_view(buf + 2, static_cast<size_t>(n - 2)), children);
        std::string& entry = list[static_cast<size_t>(i)];
        if (entry.size() != static_cast<size_t>(n)) entry.resize(static_cast<size_t>(n));
        std::memcpy(entry.data(), buf, static_cast<size_t>(n));
    }
}

std::uint64_t perft(const Position& position, int depth) {
    if (depth <= 0) return 1;
    std::uint64_t leaves = 0;
    if (bitboardPerft(position, depth, leaves)) return leaves;
    Position work = position;
    return perftFrom(work, depth);
}

Move parseMoveEntry(std::string_view t, const Position& position) {
    // Positions below are counted from 1, as in the entry's layout.
    auto at = [&](size_t pos) -> char { return pos <= t.size() ? t[pos - 1] : '\0'; };
    const int homeRank = position.whiteToMove() ? 1 : 8;
    if (t.size() >= 8 && t.substr(3, 5) == "O-O-O")
        return Move{CastleQueenSide, 5, homeRank, 3, homeRank};
    if (t.size() >= 6 && t.substr(3, 3) == "O-O")
        return Move{CastleKingSide, 5, homeRank, 7, homeRank};

    int kind = at(6) == '-' ? Quiet : Capture;
    if (t.size() >= 11) {
        if (at(10) == 'e') {
            kind = EnPassant;
        } else if (at(10) == '=') {
            const bool capture = kind == Capture;
            switch (at(11)) {
            case 'Q':
                kind = capture ? CapturePromoteQueen : PromoteQueen;
                break;
            case 'R':
                kind = capture ? CapturePromoteRook : PromoteRook;
                break;
            case 'B':
                kind = capture ? CapturePromoteBishop : PromoteBishop;
                break;
            case 'N':
                kind = capture ? CapturePromoteKnight : PromoteKnight;
                break;
            default:
                throw FatalError("Invalid promotion");
            }
        }
    }
    return Move{static_cast<MoveKind>(kind), at(4) - 'a' + 1, at(5) - '0', at(7) - 'a' + 1,
                at(8) - '0'};
}

} // namespace zrk
