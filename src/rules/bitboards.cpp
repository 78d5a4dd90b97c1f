#include "rules/bitboards.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zrk {

namespace {

// The 64 squares as the bits of a word, file by file: bit (file - 1) * 8 + rank - 1. A file is
// one byte, rank 1 its lowest bit; one rank up is one bit up, one file right is eight.
using Squares = std::uint64_t;

constexpr Squares bitOf(int square) {
    return Squares{1} << square;
}
constexpr int squareOf(int file, int rank) {
    return (file - 1) * 8 + rank - 1;
}

constexpr Squares kRank1 = 0x0101010101010101ULL; // also: one bit in every byte, to gather a line
constexpr Squares kRank8 = kRank1 << 7;
// Gathers one bit of every byte (the same rank on every file) into the top byte, file a lowest.
constexpr Squares kGatherFiles = 0x0102040810204080ULL;

// Piece types by their White code; colour 0 is White.
constexpr int kPawn = WhitePawn, kRook = WhiteRook, kKnight = WhiteKnight, kBishop = WhiteBishop,
              kQueen = WhiteQueen, kKing = WhiteKing;

struct Tables {
    Squares knight[64]{}, king[64]{};
    Squares pawnTakes[2][64]{}; // the squares a pawn of that colour on the square attacks
    Squares diagonal[64]{}, antiDiagonal[64]{}; // the lines through the square, itself included
    // For a slider at place i of an eight-square line with the line's pieces as the bits of a
    // byte: the places it attacks, the first piece each way included.
    std::uint8_t lineAttacks[8][256]{};
    Squares spread[256]{};     // bit i of the byte to bit 8 * i: a byte of files back onto a rank
    Squares between[64][64]{}; // the squares strictly between two squares on one line
    Squares line[64][64]{};    // the whole line through two squares, edge to edge
    // The squares along each direction from a square, in the order the moves list them: towards
    // a1, file a, a8, rank 1 (nearest square the highest bit), then rank 8, h1, file h, h8 (the
    // nearest the lowest).
    Squares ray[8][64]{};

    constexpr Tables() {
        constexpr int knightDf[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
        constexpr int knightDr[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
        constexpr int df[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        constexpr int dr[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
        auto on = [](int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; };
        for (int sq = 0; sq < 64; ++sq) {
            const int f = sq / 8, r = sq % 8;
            for (int i = 0; i < 8; ++i) {
                if (on(f + knightDf[i], r + knightDr[i]))
                    knight[sq] |= bitOf((f + knightDf[i]) * 8 + r + knightDr[i]);
                if (on(f + df[i], r + dr[i])) king[sq] |= bitOf((f + df[i]) * 8 + r + dr[i]);
            }
            for (int side : {-1, 1}) {
                if (on(f + side, r + 1)) pawnTakes[0][sq] |= bitOf((f + side) * 8 + r + 1);
                if (on(f + side, r - 1)) pawnTakes[1][sq] |= bitOf((f + side) * 8 + r - 1);
            }
            for (int k = -7; k <= 7; ++k) {
                if (on(f + k, r + k)) diagonal[sq] |= bitOf((f + k) * 8 + r + k);
                if (on(f + k, r - k)) antiDiagonal[sq] |= bitOf((f + k) * 8 + r - k);
            }
            for (int d = 0; d < 8; ++d) {
                Squares full = bitOf(sq);
                for (int g = f + df[d], s = r + dr[d]; on(g, s); g += df[d], s += dr[d])
                    full |= bitOf(g * 8 + s);
                for (int g = f - df[d], s = r - dr[d]; on(g, s); g -= df[d], s -= dr[d])
                    full |= bitOf(g * 8 + s);
                Squares passed = 0;
                for (int g = f + df[d], s = r + dr[d]; on(g, s); g += df[d], s += dr[d])
                    ray[d][sq] |= bitOf(g * 8 + s);
                for (int g = f + df[d], s = r + dr[d]; on(g, s); g += df[d], s += dr[d]) {
                    between[sq][g * 8 + s] = passed;
                    line[sq][g * 8 + s] = full;
                    passed |= bitOf(g * 8 + s);
                }
            }
        }
        for (int i = 0; i < 8; ++i)
            for (int pieces = 0; pieces < 256; ++pieces) {
                int attacked = 0;
                for (int j = i + 1; j < 8; ++j) {
                    attacked |= 1 << j;
                    if (pieces & (1 << j)) break;
                }
                for (int j = i - 1; j >= 0; --j) {
                    attacked |= 1 << j;
                    if (pieces & (1 << j)) break;
                }
                lineAttacks[i][pieces] = static_cast<std::uint8_t>(attacked);
            }
        for (int byte = 0; byte < 256; ++byte)
            for (int i = 0; i < 8; ++i)
                if (byte & (1 << i)) spread[byte] |= bitOf(8 * i);
    }
};

constexpr Tables kT;

// The line's pieces are read as one byte through a multiplication: each lies on its own rank
// (a diagonal) or its own file (a rank), so the products never overlap and carry nothing.
Squares fileAttacks(int sq, Squares occupied) {
    const int shift = sq & ~7;
    return Squares{kT.lineAttacks[sq & 7][(occupied >> shift) & 0xFF]} << shift;
}
Squares rankAttacks(int sq, Squares occupied) {
    const int rank = sq & 7;
    const unsigned pieces =
        static_cast<unsigned>((((occupied >> rank) & kRank1) * kGatherFiles) >> 56);
    return kT.spread[kT.lineAttacks[sq >> 3][pieces]] << rank;
}
Squares diagonalLineAttacks(int sq, Squares occupied, Squares lineMask) {
    const unsigned pieces = static_cast<unsigned>(((occupied & lineMask) * kRank1) >> 56);
    return (Squares{kT.lineAttacks[sq & 7][pieces]} * kRank1) & lineMask;
}
Squares rookAttacks(int sq, Squares occupied) {
    return fileAttacks(sq, occupied) | rankAttacks(sq, occupied);
}
Squares bishopAttacks(int sq, Squares occupied) {
    return diagonalLineAttacks(sq, occupied, kT.diagonal[sq]) |
           diagonalLineAttacks(sq, occupied, kT.antiDiagonal[sq]);
}

// Castling still open: White short, White long, Black short, Black long.
enum CastleBit : std::uint8_t { WhiteShort = 1, WhiteLong = 2, BlackShort = 4, BlackLong = 8 };

struct CastleClearTable {
    std::uint8_t keep[64]{};
    constexpr CastleClearTable() {
        for (int sq = 0; sq < 64; ++sq) keep[sq] = 15;
        keep[squareOf(5, 1)] = 15 & ~(WhiteShort | WhiteLong);
        keep[squareOf(8, 1)] = 15 & ~WhiteShort;
        keep[squareOf(1, 1)] = 15 & ~WhiteLong;
        keep[squareOf(5, 8)] = 15 & ~(BlackShort | BlackLong);
        keep[squareOf(8, 8)] = 15 & ~BlackShort;
        keep[squareOf(1, 8)] = 15 & ~BlackLong;
    }
};
constexpr CastleClearTable kCastleKeep;

struct Bits {
    Squares byType[7];   // by White code, both colours
    Squares byColour[2]; // White, Black
    Squares occupied;
    std::uint8_t board[64]; // piece codes
    std::uint8_t castling;
    std::int8_t enPassantFile; // 0 or 1..8
    std::uint8_t mover;        // 0 White, 1 Black

    Squares of(int colour, int type) const { return byType[type] & byColour[colour]; }

    Squares attackersOf(int sq, int by, Squares occ) const {
        const Squares them = byColour[by];
        return ((kT.pawnTakes[by ^ 1][sq] & byType[kPawn]) | (kT.knight[sq] & byType[kKnight]) |
                (kT.king[sq] & byType[kKing]) |
                (rookAttacks(sq, occ) & (byType[kRook] | byType[kQueen])) |
                (bishopAttacks(sq, occ) & (byType[kBishop] | byType[kQueen]))) &
               them;
    }
};

enum Special : std::uint8_t { Plain, DoubleStep, TakeEnPassant, CastleShort, CastleLong };

Bits played(const Bits& b, int from, int to, int promoted, int special) {
    Bits n = b;
    const int us = b.mover, them = us ^ 1;
    const int piece = b.board[from];
    const int type = piece > 6 ? piece - 6 : piece;
    const int captured = b.board[to];
    const Squares fromTo = bitOf(from) | bitOf(to);
    if (captured != Empty) {
        n.byType[captured > 6 ? captured - 6 : captured] ^= bitOf(to);
        n.byColour[them] ^= bitOf(to);
    }
    n.byType[type] ^= fromTo;
    n.byColour[us] ^= fromTo;
    n.board[from] = Empty;
    n.board[to] = static_cast<std::uint8_t>(piece);
    if (promoted != 0) {
        n.byType[kPawn] ^= bitOf(to);
        n.byType[promoted] |= bitOf(to);
        n.board[to] = static_cast<std::uint8_t>(promoted + (us ? 6 : 0));
    }
    n.enPassantFile = 0;
    switch (special) {
    case DoubleStep: {
        const Squares beside = ((bitOf(to) << 8) | (bitOf(to) >> 8)) & b.of(them, kPawn);
        if (beside) n.enPassantFile = static_cast<std::int8_t>(to / 8 + 1);
        break;
    }
    case TakeEnPassant: {
        const int taken = us == 0 ? to - 1 : to + 1;
        n.byType[kPawn] ^= bitOf(taken);
        n.byColour[them] ^= bitOf(taken);
        n.board[taken] = Empty;
        break;
    }
    case CastleShort:
    case CastleLong: {
        const int rank = us == 0 ? 1 : 8;
        const int rookFrom = squareOf(special == CastleShort ? 8 : 1, rank);
        const int rookTo = squareOf(special == CastleShort ? 6 : 4, rank);
        const Squares rookMove = bitOf(rookFrom) | bitOf(rookTo);
        n.byType[kRook] ^= rookMove;
        n.byColour[us] ^= rookMove;
        n.board[rookTo] = n.board[rookFrom];
        n.board[rookFrom] = Empty;
        break;
    }
    default:
        break;
    }
    n.castling &= kCastleKeep.keep[from] & kCastleKeep.keep[to];
    n.occupied = n.byColour[0] | n.byColour[1];
    n.mover = static_cast<std::uint8_t>(them);
    return n;
}

// Every legal move of the position, handed to the sink in groups: a piece's targets as a set,
// the pawns' steps of one direction as a set, and the moves that change more than two squares
// one by one. Pins and checks are worked out once; only the king's steps and en passant are
// tested square by square.
template <class Sink> void forEachLegalMove(const Bits& b, Sink& sink) {
    const int us = b.mover, them = us ^ 1;
    const Squares own = b.byColour[us], occ = b.occupied;
    const int king = std::countr_zero(b.of(us, kKing));
    const Squares theirStraight = (b.byType[kRook] | b.byType[kQueen]) & b.byColour[them];
    const Squares theirDiagonal = (b.byType[kBishop] | b.byType[kQueen]) & b.byColour[them];

    const Squares checkers = b.attackersOf(king, them, occ);

    // The king's steps, with the king lifted so that it does not hide a square behind itself.
    {
        const Squares withoutKing = occ ^ bitOf(king);
        Squares safe = 0;
        for (Squares t = kT.king[king] & ~own; t; t &= t - 1) {
            const int to = std::countr_zero(t);
            if (!b.attackersOf(to, them, withoutKing)) safe |= bitOf(to);
        }
        sink.moves(king, safe);
    }
    if (checkers & (checkers - 1)) return; // two checkers: only the king can move

    Squares pinned = 0;
    {
        Squares snipers = (rookAttacks(king, b.byColour[them]) & theirStraight) |
                          (bishopAttacks(king, b.byColour[them]) & theirDiagonal);
        for (; snipers; snipers &= snipers - 1) {
            const Squares inBetween = kT.between[king][std::countr_zero(snipers)] & occ;
            if (inBetween && !(inBetween & (inBetween - 1))) pinned |= inBetween;
        }
    }
    const Squares allowed =
        ~own & (checkers ? kT.between[king][std::countr_zero(checkers)] | checkers : ~Squares{0});

    auto targetsOf = [&](int from, Squares targets) {
        if (pinned & bitOf(from)) targets &= kT.line[king][from];
        sink.moves(from, targets & allowed);
    };
    for (Squares p = b.of(us, kKnight) & ~pinned; p; p &= p - 1) {
        const int from = std::countr_zero(p);
        sink.moves(from, kT.knight[from] & allowed);
    }
    for (Squares p = (b.byType[kBishop] | b.byType[kQueen]) & own; p; p &= p - 1) {
        const int from = std::countr_zero(p);
        targetsOf(from, bishopAttacks(from, occ));
    }
    for (Squares p = (b.byType[kRook] | b.byType[kQueen]) & own; p; p &= p - 1) {
        const int from = std::countr_zero(p);
        targetsOf(from, rookAttacks(from, occ));
    }

    // Pawns: White steps one bit up, Black one bit down; a take changes the file by eight bits.
    const Squares enemy = b.byColour[them];
    const Squares lastRank = us == 0 ? kRank8 : kRank1;
    const Squares doubleRank = us == 0 ? kRank1 << 3 : kRank1 << 4;
    auto pawnGroup = [&](Squares pawns, Squares mask) {
        if (us == 0) {
            const Squares step = (pawns << 1) & ~occ;
            sink.pawnMoves(step & mask, 1, lastRank);
            sink.doubleSteps(((step << 1) & ~occ & doubleRank) & mask, 2);
            sink.pawnMoves((pawns >> 7) & enemy & mask, -7, lastRank);
            sink.pawnMoves((pawns << 9) & enemy & mask, 9, lastRank);
        } else {
            const Squares step = (pawns >> 1) & ~occ;
            sink.pawnMoves(step & mask, -1, lastRank);
            sink.doubleSteps(((step >> 1) & ~occ & doubleRank) & mask, -2);
            sink.pawnMoves((pawns >> 9) & enemy & mask, -9, lastRank);
            sink.pawnMoves((pawns << 7) & enemy & mask, 7, lastRank);
        }
    };
    const Squares pawns = b.of(us, kPawn);
    pawnGroup(pawns & ~pinned, allowed);
    for (Squares p = pawns & pinned; p; p &= p - 1) {
        const int from = std::countr_zero(p);
        pawnGroup(bitOf(from), allowed & kT.line[king][from]);
    }

    // En passant lifts two pawns: the king is tested afresh.
    if (b.enPassantFile != 0) {
        const int to = squareOf(b.enPassantFile, us == 0 ? 6 : 3);
        const int taken = us == 0 ? to - 1 : to + 1;
        for (Squares p = kT.pawnTakes[them][to] & pawns; p; p &= p - 1) {
            const int from = std::countr_zero(p);
            const Squares after = (occ ^ bitOf(from) ^ bitOf(taken)) | bitOf(to);
            const Squares attackers = (rookAttacks(king, after) & theirStraight) |
                                      (bishopAttacks(king, after) & theirDiagonal) |
                                      (kT.knight[king] & b.of(them, kKnight)) |
                                      (kT.pawnTakes[us][king] & b.of(them, kPawn) & ~bitOf(taken));
            if (!attackers) sink.enPassant(from, to);
        }
    }

    // Castling: out of check, over empty squares that no enemy piece attacks.
    if (!checkers) {
        const int rank = us == 0 ? 1 : 8;
        const std::uint8_t shortBit = us == 0 ? WhiteShort : BlackShort;
        const std::uint8_t longBit = us == 0 ? WhiteLong : BlackLong;
        if ((b.castling & shortBit) &&
            !(occ & (bitOf(squareOf(6, rank)) | bitOf(squareOf(7, rank)))) &&
            !b.attackersOf(squareOf(6, rank), them, occ) &&
            !b.attackersOf(squareOf(7, rank), them, occ))
            sink.castle(king, squareOf(7, rank), CastleShort);
        if ((b.castling & longBit) &&
            !(occ &
              (bitOf(squareOf(2, rank)) | bitOf(squareOf(3, rank)) | bitOf(squareOf(4, rank)))) &&
            !b.attackersOf(squareOf(4, rank), them, occ) &&
            !b.attackersOf(squareOf(3, rank), them, occ))
            sink.castle(king, squareOf(3, rank), CastleLong);
    }
}

// At the last ply only the number of moves is wanted: a set counts by its size.
struct CountingSink {
    std::uint64_t count = 0;
    void moves(int, Squares targets) { count += static_cast<unsigned>(std::popcount(targets)); }
    void pawnMoves(Squares targets, int, Squares lastRank) {
        count += static_cast<unsigned>(std::popcount(targets & ~lastRank)) +
                 4u * static_cast<unsigned>(std::popcount(targets & lastRank));
    }
    void doubleSteps(Squares targets, int) {
        count += static_cast<unsigned>(std::popcount(targets));
    }
    void enPassant(int, int) { ++count; }
    void castle(int, int, int) { ++count; }
};

std::uint64_t leavesFrom(const Bits& b, int depth);

struct PlayingSink {
    const Bits& b;
    int depth; // of the positions after the moves
    std::uint64_t leaves = 0;

    void play(int from, int to, int promoted, int special) {
        leaves += leavesFrom(played(b, from, to, promoted, special), depth);
    }
    void moves(int from, Squares targets) {
        for (; targets; targets &= targets - 1) play(from, std::countr_zero(targets), 0, Plain);
    }
    void pawnMoves(Squares targets, int step, Squares lastRank) {
        for (; targets; targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            if (bitOf(to) & lastRank)
                for (int type : {kQueen, kRook, kBishop, kKnight}) play(to - step, to, type, Plain);
            else
                play(to - step, to, 0, Plain);
        }
    }
    void doubleSteps(Squares targets, int step) {
        for (; targets; targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            play(to - step, to, 0, DoubleStep);
        }
    }
    void enPassant(int from, int to) { play(from, to, 0, TakeEnPassant); }
    void castle(int from, int to, int special) { play(from, to, 0, special); }
};

std::uint64_t leavesFrom(const Bits& b, int depth) {
    if (depth == 1) {
        CountingSink sink;
        forEachLegalMove(b, sink);
        return sink.count;
    }
    PlayingSink sink{b, depth - 1};
    forEachLegalMove(b, sink);
    return sink.leaves;
}

// The board cell of each square.
struct CellTable {
    std::uint8_t cell[64]{};
    constexpr CellTable() {
        for (int sq = 0; sq < 64; ++sq)
            cell[sq] = static_cast<std::uint8_t>(cellIndex(sq / 8 + 1, sq % 8 + 1));
    }
};
constexpr CellTable kCells;

// The moves in the program's order: by from-square a1, a2 ... h8, and for each piece its targets
// as the generator that plays each candidate lists them.
class OrderedMoves {
public:
    OrderedMoves(const Bits& b, GeneratedMove* out, bool withChecks)
        : b_(b), out_(out), withChecks_(withChecks), us_(b.mover), them_(b.mover ^ 1),
          own_(b.byColour[us_]), enemy_(b.byColour[them_]), occ_(b.occupied),
          king_(std::countr_zero(b.of(us_, kKing))),
          theirKing_(std::countr_zero(b.of(them_, kKing))) {}

    int run() {
        const Squares theirStraight = (b_.byType[kRook] | b_.byType[kQueen]) & enemy_;
        const Squares theirDiagonal = (b_.byType[kBishop] | b_.byType[kQueen]) & enemy_;
        checkers_ = b_.attackersOf(king_, them_, occ_);
        pinned_ = loneBlockers(king_, theirStraight, theirDiagonal) & own_;
        allowed_ =
            checkers_ & (checkers_ - 1)
                ? 0
                : ~own_ & (checkers_ ? kT.between[king_][std::countr_zero(checkers_)] | checkers_
                                     : ~Squares{0});
        if (withChecks_) {
            const Squares ourStraight = (b_.byType[kRook] | b_.byType[kQueen]) & own_;
            const Squares ourDiagonal = (b_.byType[kBishop] | b_.byType[kQueen]) & own_;
            discoverers_ = loneBlockers(theirKing_, ourStraight, ourDiagonal) & own_;
            const Squares diagonal = bishopAttacks(theirKing_, occ_);
            const Squares straight = rookAttacks(theirKing_, occ_);
            direct_[kPawn] = kT.pawnTakes[them_][theirKing_];
            direct_[kKnight] = kT.knight[theirKing_];
            direct_[kBishop] = diagonal;
            direct_[kRook] = straight;
            direct_[kQueen] = diagonal | straight;
        }
        for (Squares p = own_; p; p &= p - 1) {
            const int from = std::countr_zero(p);
            const int piece = b_.board[from];
            const int type = piece > 6 ? piece - 6 : piece;
            if (type == kKing) {
                kingMoves(from);
                continue;
            }
            Squares legal = allowed_;
            if (pinned_ & bitOf(from)) legal &= kT.line[king_][from];
            switch (type) {
            case kPawn:
                pawnMoves(from, legal);
                break;
            case kKnight:
                inOrder(from, kKnight, kT.knight[from] & legal, true);
                break;
            case kRook:
                rays(from, kRook, rookAttacks(from, occ_) & legal, 0x5A);
                break;
            case kBishop:
                rays(from, kBishop, bishopAttacks(from, occ_) & legal, 0xA5);
                break;
            case kQueen:
                rays(from, kQueen, (rookAttacks(from, occ_) | bishopAttacks(from, occ_)) & legal,
                     0xFF);
                break;
            default:
                break;
            }
        }
        return count_;
    }

private:
    // The pieces that alone stand between the king and a slider that would attack it.
    Squares loneBlockers(int king, Squares straight, Squares diagonal) const {
        Squares snipers = (rookAttacks(king, 0) & straight) | (bishopAttacks(king, 0) & diagonal);
        Squares blockers = 0;
        for (; snipers; snipers &= snipers - 1) {
            const Squares inBetween = kT.between[king][std::countr_zero(snipers)] & occ_;
            if (inBetween && !(inBetween & (inBetween - 1))) blockers |= inBetween;
        }
        return blockers;
    }

    static std::uint8_t cellOf(int sq) { return kCells.cell[sq]; }
    void add(int kind, int from, int to, bool check) {
        out_[count_++] =
            GeneratedMove{static_cast<std::uint8_t>(kind), cellOf(from), cellOf(to), check};
    }
    // A move that changes only its two squares checks with the piece itself or by opening a
    // line through its from-square; the other king was not in check before it.
    bool plainCheck(int type, int from, int to) const {
        if (!withChecks_) return false;
        if (direct_[type] & bitOf(to)) return true;
        return (discoverers_ & bitOf(from)) && !(kT.line[theirKing_][from] & bitOf(to));
    }
    bool checkAfter(int from, int to, int promoted, int special) const {
        if (!withChecks_) return false;
        const Bits after = played(b_, from, to, promoted, special);
        return after.attackersOf(theirKing_, us_, after.occupied) != 0;
    }
    void plain(int type, int from, int to) {
        add(enemy_ & bitOf(to) ? Capture : Quiet, from, to, plainCheck(type, from, to));
    }
    void inOrder(int from, int type, Squares targets, bool upwards) {
        if (upwards)
            for (; targets; targets &= targets - 1) plain(type, from, std::countr_zero(targets));
        else
            for (; targets; targets ^= bitOf(63 - std::countl_zero(targets)))
                plain(type, from, 63 - std::countl_zero(targets));
    }
    // The targets direction by direction; `directions` has bit d for each direction d taken.
    void rays(int from, int type, Squares targets, unsigned directions) {
        for (int d = 0; d < 8; ++d)
            if (directions & (1u << d)) inOrder(from, type, targets & kT.ray[d][from], d >= 4);
    }

    void kingMoves(int from) {
        const Squares withoutKing = occ_ ^ bitOf(from);
        for (Squares t = kT.king[from] & ~own_; t; t &= t - 1) {
            const int to = std::countr_zero(t);
            if (!b_.attackersOf(to, them_, withoutKing)) plain(kKing, from, to);
        }
        if (checkers_) return;
        const int rank = us_ == 0 ? 1 : 8;
        const std::uint8_t shortBit = us_ == 0 ? WhiteShort : BlackShort;
        const std::uint8_t longBit = us_ == 0 ? WhiteLong : BlackLong;
        const int b = squareOf(2, rank), c = squareOf(3, rank), d = squareOf(4, rank),
                  f = squareOf(6, rank), g = squareOf(7, rank);
        if ((b_.castling & shortBit) && !(occ_ & (bitOf(f) | bitOf(g))) &&
            !b_.attackersOf(f, them_, occ_) && !b_.attackersOf(g, them_, occ_))
            add(CastleKingSide, from, g, checkAfter(from, g, 0, CastleShort));
        if ((b_.castling & longBit) && !(occ_ & (bitOf(b) | bitOf(c) | bitOf(d))) &&
            !b_.attackersOf(d, them_, occ_) && !b_.attackersOf(c, them_, occ_))
            add(CastleQueenSide, from, c, checkAfter(from, c, 0, CastleLong));
    }

    void promotions(int from, int to, int firstKind) {
        static constexpr int kPromoted[4] = {kQueen, kRook, kBishop, kKnight};
        for (int i = 0; i < 4; ++i)
            add(firstKind + i, from, to, checkAfter(from, to, kPromoted[i], Plain));
    }

    void pawnMoves(int from, Squares legal) {
        const bool white = us_ == 0;
        const int rank = from % 8 + 1, file = from / 8 + 1;
        const int push = white ? from + 1 : from - 1;
        const int left = white ? from - 7 : from - 9;  // towards file a
        const int right = white ? from + 9 : from + 7; // towards file h
        const bool pushFree = !(occ_ & bitOf(push));
        const bool takesLeft = file > 1 && (enemy_ & legal & bitOf(left));
        const bool takesRight = file < 8 && (enemy_ & legal & bitOf(right));
        if (rank == (white ? 7 : 2)) {
            if (pushFree && (legal & bitOf(push))) promotions(from, push, PromoteQueen);
            if (takesLeft) promotions(from, left, CapturePromoteQueen);
            if (takesRight) promotions(from, right, CapturePromoteQueen);
        } else {
            if (pushFree && (legal & bitOf(push)))
                add(Quiet, from, push, plainCheck(kPawn, from, push));
            if (takesLeft) add(Capture, from, left, plainCheck(kPawn, from, left));
            if (takesRight) add(Capture, from, right, plainCheck(kPawn, from, right));
        }
        if (rank == (white ? 2 : 7) && pushFree) {
            const int twice = white ? from + 2 : from - 2;
            if (!(occ_ & bitOf(twice)) && (legal & bitOf(twice)))
                add(Quiet, from, twice, plainCheck(kPawn, from, twice));
        }
        const int epFile = b_.enPassantFile;
        if (epFile != 0 && (epFile - file == 1 || file - epFile == 1) && rank == (white ? 5 : 4)) {
            // Two pawns leave their squares: the king is tested afresh.
            const int to = squareOf(epFile, white ? 6 : 3);
            const int taken = white ? to - 1 : to + 1;
            const Squares after = (occ_ ^ bitOf(from) ^ bitOf(taken)) | bitOf(to);
            const Squares attackers =
                ((rookAttacks(king_, after) & (b_.byType[kRook] | b_.byType[kQueen])) |
                 (bishopAttacks(king_, after) & (b_.byType[kBishop] | b_.byType[kQueen])) |
                 (kT.knight[king_] & b_.byType[kKnight]) |
                 (kT.pawnTakes[us_][king_] & b_.byType[kPawn] & ~bitOf(taken))) &
                enemy_;
            if (!attackers) add(EnPassant, from, to, checkAfter(from, to, 0, TakeEnPassant));
        }
    }

    const Bits& b_;
    GeneratedMove* out_;
    bool withChecks_;
    int us_, them_;
    Squares own_, enemy_, occ_;
    int king_, theirKing_;
    Squares checkers_ = 0, pinned_ = 0, allowed_ = 0, discoverers_ = 0;
    Squares direct_[7]{};
    int count_ = 0;
};

// The bitboards of a position a game can reach, or false.
bool readPosition(const Position& position, Bits& b) {
    b = Bits{};
    // A file's eight cells stand side by side in the board array, as its eight bits do here:
    // the cells are copied a file at a time and only the squares that hold a piece are read.
    for (int file = 0; file < 8; ++file)
        std::memcpy(b.board + 8 * file, position.board.data() + cellIndex(file + 1, 1), 8);
    for (int file = 0; file < 8; ++file) {
        std::uint64_t x;
        std::memcpy(&x, b.board + 8 * file, 8);
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
        const std::uint64_t taken = (((x & kLow7) + kLow7) | x) & kHigh;
        b.occupied |= (((taken >> 7) * 0x0102040810204080ULL) >> 56) << (8 * file);
    }
    constexpr std::uint8_t kTypeOf[13] = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};
    for (Squares p = b.occupied; p; p &= p - 1) {
        const int sq = std::countr_zero(p);
        const int code = b.board[sq];
        if (code > BlackKing) return false;
        b.byType[kTypeOf[code]] |= bitOf(sq);
        b.byColour[code > 6 ? 1 : 0] |= bitOf(sq);
    }
    if (b.byType[kPawn] & (kRank1 | kRank8)) return false;
    for (int colour = 0; colour < 2; ++colour)
        if (std::popcount(b.of(colour, kKing)) != 1) return false;
    b.mover = position.whiteToMove() ? 0 : 1;

    const std::uint16_t lost = position.castlingLost;
    struct Right {
        std::uint8_t bit;
        std::uint16_t lostBits;
        int kingSquare, rookSquare, rook, king;
    };
    const Right rights[4] = {
        {WhiteShort, WhiteKingMoved | H1Touched, squareOf(5, 1), squareOf(8, 1), WhiteRook,
         WhiteKing},
        {WhiteLong, WhiteKingMoved | A1Touched, squareOf(5, 1), squareOf(1, 1), WhiteRook,
         WhiteKing},
        {BlackShort, BlackKingMoved | H8Touched, squareOf(5, 8), squareOf(8, 8), BlackRook,
         BlackKing},
        {BlackLong, BlackKingMoved | A8Touched, squareOf(5, 8), squareOf(1, 8), BlackRook,
         BlackKing},
    };
    for (const Right& right : rights) {
        if ((lost & right.lostBits) || b.board[right.kingSquare] != right.king) continue;
        // Castling without its rook fails in the move-by-move count: leave it to that.
        if (b.board[right.rookSquare] != right.rook) return false;
        b.castling |= right.bit;
    }

    if (position.enPassantFile != 0) {
        const int file = position.enPassantFile;
        if (file < 1 || file > 8) return false;
        const bool white = b.mover == 0;
        if (b.board[squareOf(file, white ? 5 : 4)] != (white ? BlackPawn : WhitePawn) ||
            b.board[squareOf(file, white ? 6 : 3)] != Empty)
            return false;
        b.enPassantFile = static_cast<std::int8_t>(file);
    }

    // A side not to move that is in check could lose its king: the move-by-move count says so.
    const int them = b.mover ^ 1;
    if (b.attackersOf(std::countr_zero(b.of(them, kKing)), b.mover, b.occupied)) return false;
    return true;
}

} // namespace

bool bitboardLegalMoves(const Position& position, GeneratedMove* out, bool withChecks, int& count) {
    Bits b;
    if (!readPosition(position, b)) return false;
    count = OrderedMoves(b, out, withChecks).run();
    return true;
}

bool bitboardPerft(const Position& position, int depth, std::uint64_t& leaves) {
    Bits b;
    if (depth < 1 || !readPosition(position, b)) return false;
    leaves = leavesFrom(b, depth);
    return true;
}

} // namespace zrk
