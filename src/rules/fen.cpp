/*
 * Turns a FEN text into a start position or a refusal with its reason. The text is cut into
 * fields, which are then read in order into one FenPosition. The board must come first, because
 * the castling and en-passant fields are judged against the pieces standing on it. The first fault
 * found ends the reading, so a caller gets either a complete position or an error, never a
 * half-filled one.
 */
#include "rules/fen.h"

#include <charconv>
#include <vector>

#include "rules/position.h"

namespace zrk {

namespace {

// The fields are views into `text`, not copies, so they hold only while the caller's text lives.
// Runs of blanks count as one separator.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave `i == start` at the end of the text; without this test they would
        // add an empty field and upset the field count.
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

// Upper case is White, lower case Black. Digits and '/' never get here, as the board loop takes
// them first; -1 marks any other letter.
int pieceCodeOf(char c) {
    switch (c) {
    case 'P':
        return WhitePawn;
    case 'R':
        return WhiteRook;
    case 'N':
        return WhiteKnight;
    case 'B':
        return WhiteBishop;
    case 'Q':
        return WhiteQueen;
    case 'K':
        return WhiteKing;
    case 'p':
        return BlackPawn;
    case 'r':
        return BlackRook;
    case 'n':
        return BlackKnight;
    case 'b':
        return BlackBishop;
    case 'q':
        return BlackQueen;
    case 'k':
        return BlackKing;
    default:
        return -1;
    }
}

FenResult refuse(std::string why) {
    return FenResult{std::nullopt, "Invalid FEN: " + why};
}

// The whole field must be digits: "12x" stops before the end, "-1" fails the sign test, and a
// number too large for int sets `ec`.
bool readNumber(std::string_view field, int& value) {
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size() && value >= 0;
}

} // namespace

FenResult readFen(std::string_view text) {
    const auto fields = splitFields(text);
    if (fields.size() < 4 || fields.size() > 6)
        return refuse("expected 4 to 6 fields, found " + std::to_string(fields.size()));

    FenPosition fen;
    // FEN lists rank 8 first and each rank from file a. `file` is the next square to fill, so 9
    // means the rank is full: "3p4" goes 1, 4, 5, 9.
    int rank = 8, file = 1;
    for (char c : fields[0]) {
        if (c == '/') {
            if (file != 9)
                return refuse("rank " + std::to_string(rank) + " does not have 8 squares");
            // Leaving rank 1 by another '/' would put the following pieces below the board.
            if (--rank < 1) return refuse("more than 8 ranks");
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 9)
                return refuse("rank " + std::to_string(rank) + " has more than 8 squares");
        } else {
            const int code = pieceCodeOf(c);
            if (code < 0) return refuse(std::string("unknown piece letter '") + c + "'");
            if (file > 8)
                return refuse("rank " + std::to_string(rank) + " has more than 8 squares");
            fen.board[cellIndex(file++, rank)] = static_cast<std::uint8_t>(code);
        }
    }
    // The last rank has no '/' after it, so its length is tested here, together with the number of
    // ranks.
    if (rank != 1 || file != 9) return refuse("the board does not have 8 ranks of 8 squares");

    if (fields[1] != "w" && fields[1] != "b") return refuse("the side to move must be w or b");
    fen.whiteToMove = fields[1] == "w";

    int whiteKings = 0, blackKings = 0;
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) {
            const int code = fen.board[cellIndex(f, r)];
            whiteKings += code == WhiteKing;
            blackKings += code == BlackKing;
            if ((code == WhitePawn || code == BlackPawn) && (r == 1 || r == 8))
                return refuse("a pawn stands on the first or last rank");
        }
    if (whiteKings != 1 || blackKings != 1) return refuse("each side needs exactly one king");
    if (!materialFitsAGame(fen.board)) return refuse("more pieces than a game can have");

    bool rights[4] = {false, false, false, false}; // K Q k q
    if (fields[2] != "-") {
        for (char c : fields[2]) {
            const std::string_view letters = "KQkq";
            const size_t at = letters.find(c);
            // A letter given twice is refused as well as an unknown one; "-" is valid only as the
            // whole field.
            if (at == std::string_view::npos || rights[at])
                return refuse("bad castling field '" + std::string(fields[2]) + "'");
            rights[at] = true;
        }
    }
    auto at = [&](int f, int r) { return fen.board[cellIndex(f, r)]; };
    // A right that the pieces contradict is dropped without an error. With no rook on h1, "KQkq"
    // loses only its K.
    if (at(5, 1) != WhiteKing) rights[0] = rights[1] = false;
    if (at(8, 1) != WhiteRook) rights[0] = false;
    if (at(1, 1) != WhiteRook) rights[1] = false;
    if (at(5, 8) != BlackKing) rights[2] = rights[3] = false;
    if (at(8, 8) != BlackRook) rights[2] = false;
    if (at(1, 8) != BlackRook) rights[3] = false;
    // Only the rook flags are set. That is enough, since move generation rules out castling on a
    // side when either the king's flag or that rook's flag is set.
    if (!rights[0]) fen.castlingLost |= H1Touched;
    if (!rights[1]) fen.castlingLost |= A1Touched;
    if (!rights[2]) fen.castlingLost |= H8Touched;
    if (!rights[3]) fen.castlingLost |= A8Touched;

    if (fields[3] != "-") {
        const std::string_view sq = fields[3];
        // The square lies behind the pawn that has just moved: with White to move, "e6" needs a
        // black pawn on e5 and e6 itself empty.
        const int wantRank = fen.whiteToMove ? 6 : 3;
        if (sq.size() != 2 || sq[0] < 'a' || sq[0] > 'h' || sq[1] - '0' != wantRank)
            return refuse("bad en-passant square '" + std::string(sq) + "'");
        const int epFile = sq[0] - 'a' + 1;
        const int pawnRank = fen.whiteToMove ? 5 : 4;
        const int moved = fen.whiteToMove ? BlackPawn : WhitePawn;
        const int taker = fen.whiteToMove ? WhitePawn : BlackPawn;
        if (at(epFile, pawnRank) != moved || at(epFile, wantRank) != Empty)
            return refuse("no pawn can just have passed '" + std::string(sq) + "'");
        // For file a or h one neighbour is off the board; the loop above placed pieces on files 1
        // to 8 only, so no pawn is found there.
        if (at(epFile - 1, pawnRank) == taker || at(epFile + 1, pawnRank) == taker)
            fen.enPassantFile = static_cast<std::int16_t>(epFile);
    }
    // Fields left out keep the defaults of FenPosition: clock 0 and move number 1.
    if (fields.size() > 4 && !readNumber(fields[4], fen.halfmoveClock))
        return refuse("bad halfmove clock '" + std::string(fields[4]) + "'");
    if (fields.size() > 5 && (!readNumber(fields[5], fen.fullmoveNumber) || fen.fullmoveNumber < 1))
        return refuse("bad move number '" + std::string(fields[5]) + "'");

    // The side to move could otherwise take the king at once, a case in which the move generator
    // throws. The test comes after the king count, so each side is known to have one king.
    const bool otherInCheck =
        fen.whiteToMove ? blackKingAttacked(fen.board) : whiteKingAttacked(fen.board);
    if (otherInCheck) return refuse("the side not to move is in check");
    return FenResult{fen, {}};
}

} // namespace zrk
