/*
 * Converts moves to text and back around one fixed layout. A list entry is a tree mark, a blank
 * and the long text, so the parser finds each part by its position alone. The writer and the
 * parser must therefore change together. The writer takes the moving piece from the board before
 * the move is played.
 */
#include "rules/movegen.h"

#include <cstring>

#include "platform/fatal_error.h"

// The texts of generated moves: the long form the game tree stores, the lines of the legal-move
// list with their tree marks, and the reading of such a line back into a move.

namespace zrk {

namespace {

// Indexed by the White piece code; a pawn shows as a blank, which keeps the columns of all moves
// aligned.
constexpr char kPieceLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};
// In the order of the promotion kinds, which writeLongText relies on for its index.
constexpr const char* kPromotionSuffix[4] = {" =Q", " =R", " =B", " =N"};

// Writes the long text into buf and returns its length (at most 14 characters).
int writeLongText(const GeneratedMove& move, int piece, char* buf) {
    int n = 0;
    auto put = [&](const char* text, int length) {
        std::memcpy(buf + n, text, static_cast<size_t>(length));
        n += length;
    };
    if (move.kind == CastleKingSide) {
        // The leading blank stands in the piece letter's column, so in a list entry the first O is
        // the fourth character.
        put(" O-O", 4);
    } else if (move.kind == CastleQueenSide) {
        put(" O-O-O", 6);
    } else {
        // Black codes lie 6 above the White ones, so both colours share one table.
        buf[0] = kPieceLetters[piece > 6 ? piece - 6 : piece];
        buf[1] = static_cast<char>('a' + fileOfCell(move.from) - 1);
        buf[2] = static_cast<char>('0' + rankOfCell(move.from));
        buf[3] = isCaptureKind(move.kind) ? 'x' : '-';
        buf[4] = static_cast<char>('a' + fileOfCell(move.to) - 1);
        buf[5] = static_cast<char>('0' + rankOfCell(move.to));
        n = 6;
        if (move.kind == EnPassant) put(" e.p.", 5);
        // Both groups of four kinds fall on the same suffixes: PromoteRook gives (6 - 5) % 4 = 1
        // and CapturePromoteRook (10 - 5) % 4 = 1, both " =R".
        if (isPromotion(move.kind)) put(kPromotionSuffix[(move.kind - 5) % 4], 3);
    }
    if (move.givesCheck) put(" +", 2);
    return n;
}

} // namespace

// No terminating zero is written; the caller must use the returned length.
int writeLongMoveText(const GeneratedMove& move, const Board& board, char* buf) {
    return writeLongText(move, board[move.from], buf);
}

std::string longMoveText(const GeneratedMove& move, const Board& board) {
    char buf[16];
    const int n = writeLongText(move, board[move.from], buf);
    return std::string(buf, static_cast<size_t>(n));
}

// The whole text must match, including a final " +", so `longText` has to come from a move
// generated with its check flag worked out.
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
    // Checks are asked for because the " +" belongs to the text compared with the tree.
    const int count = generateLegalMoves(position, moves, true);
    list.resize(static_cast<size_t>(count));
    char buf[20];
    for (int i = 0; i < count; ++i) {
        // The text goes in first, two characters along, because the mark in front is looked up
        // from it.
        const int n = 2 + writeLongText(moves[i], position.board[moves[i].from], buf + 2);
        buf[1] = ' ';
        buf[0] = treeMarkOf(std::string_view(buf + 2, static_cast<size_t>(n - 2)), children);
        std::string& entry = list[static_cast<size_t>(i)];
        // Strings already in the list are reused, so refilling it need not build each entry anew.
        if (entry.size() != static_cast<size_t>(n)) entry.resize(static_cast<size_t>(n));
        std::memcpy(entry.data(), buf, static_cast<size_t>(n));
    }
}

Move parseMoveEntry(std::string_view t, const Position& position) {
    // Positions below are counted from 1, as in the entry's layout.
    auto at = [&](size_t pos) -> char { return pos <= t.size() ? t[pos - 1] : '\0'; };
    const int homeRank = position.whiteToMove() ? 1 : 8;
    // The longer form is tested first, since "O-O-O" also begins with "O-O". Castling text names
    // no squares; the rank comes from the side to move.
    if (t.size() >= 8 && t.substr(3, 5) == "O-O-O")
        return Move{CastleQueenSide, 5, homeRank, 3, homeRank};
    if (t.size() >= 6 && t.substr(3, 3) == "O-O")
        return Move{CastleKingSide, 5, homeRank, 7, homeRank};

    int kind = at(6) == '-' ? Quiet : Capture;
    // A plain move ending in " +" has only 10 characters, so it skips the suffix test. " =Q" puts
    // '=' at 10 and the letter at 11.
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
    // "e2-e4" gives files 5 and 5, ranks 2 and 4.
    return Move{static_cast<MoveKind>(kind), at(4) - 'a' + 1, at(5) - '0', at(7) - 'a' + 1,
                at(8) - '0'};
}

} // namespace zrk
