/*
 * Converts the long text of a move into its displayed forms and turns displayed lines back into
 * patterns that can be matched against legal moves. Short forms come about in two ways that have
 * to agree: by striking characters out of the text after counting matches in a list, or by
 * counting generated moves by their squares. List entries carry two characters before the move, so
 * the text functions take or skip that offset. Shortening and matching work on English piece
 * letters, so translation comes last on the way out. No state is kept between calls.
 */
#include "rules/notation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/fatal_error.h"

namespace zrk {

namespace {

// Serves as a wildcard in patterns and as a deletion mark in shortForm, so the same string can be
// counted against the list first and then lose its marked characters. It must not occur in move
// text.
constexpr char kStruck = '~';

// The six characters of a list entry that a pattern is compared with (positions 3 to 8).
std::string_view patternPart(std::string_view entry) {
    return entry.size() > 2 ? entry.substr(2, 6) : std::string_view{};
}

} // namespace

// Compares only as far as the pattern goes: a shorter pattern matches by prefix and an empty one
// matches everything. A struck position matches even beyond the end of the text, while any other
// character there fails.
bool matchesPattern(std::string_view pattern, std::string_view text) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == kStruck) continue;
        if (i >= text.size() || text[i] != pattern[i]) return false;
    }
    return true;
}

// Gives the result of matching the long text without writing it out in the common case. The board
// must be the one before the move, because the piece is read from the from-square.
bool moveMatchesPattern(std::string_view pattern, const GeneratedMove& move, const Board& board) {
    // Castling text holds no squares, and a pattern longer than six characters reaches into the
    // suffixes, so both need the complete text. Past this test the pattern index stays within the
    // six characters built below.
    if (pattern.size() > 6 || move.kind == CastleKingSide || move.kind == CastleQueenSide) {
        char buf[20];
        return matchesPattern(pattern,
                              {buf, static_cast<size_t>(writeLongMoveText(move, board, buf))});
    }
    // The first six characters of the text: piece letter, from-square, separator, to-square.
    static constexpr char kLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};
    const int piece = board[move.from];
    // Codes above 6 are the other side's pieces in the same order: code 9 becomes 3 and gives 'N'.
    // A pawn gives a blank.
    const char text[6] = {kLetters[piece > 6 ? piece - 6 : piece],
                          static_cast<char>('a' + fileOfCell(move.from) - 1),
                          static_cast<char>('0' + rankOfCell(move.from)),
                          isCaptureKind(move.kind) ? 'x' : '-',
                          static_cast<char>('a' + fileOfCell(move.to) - 1),
                          static_cast<char>('0' + rankOfCell(move.to))};
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != kStruck && pattern[i] != text[i]) return false;
    return true;
}

// A move that is in the list counts itself, so callers read 1 as unique and 2 or more as
// ambiguous.
int countMatches(std::string_view pattern, const LegalMoveList& list) {
    int count = 0;
    for (const std::string& entry : list)
        if (matchesPattern(pattern, patternPart(entry))) ++count;
    return count;
}

// Strikes out what the short form does not need, then drops the struck characters in one pass at
// the end. With knights on b1 and f3, "Nb1-d2" is tried as "N~~-d2" (2 matches), then as "Nb~-d2"
// (1 match), and ends as "Nbd2". The prefix is kept. Castling and texts too short to hold two
// squares come back unchanged.
std::string shortForm(std::string_view text, int prefix, const LegalMoveList& list) {
    const size_t a = static_cast<size_t>(prefix);
    std::string s(text);
    // s[a] is the piece position, s[a+1..a+2] the from-square, s[a+3] the separator,
    // s[a+4..a+5] the to-square (counted from 0).
    if (s.size() < a + 6 || s[a + 1] == 'O') return s;

    // Promotions do not consult the list: a capture keeps its from-file and the "x", a plain step
    // keeps neither, so " e7xd8 =Q" becomes " exd8 =Q".
    if (s.find('=') != std::string::npos) {
        if (s.find('x') == std::string::npos) s[a + 1] = s[a + 3] = kStruck;
        s[a + 2] = kStruck;
    } else {
        std::string t = s.substr(a, 6);
        std::string anyFrom = t;
        anyFrom[1] = anyFrom[2] = kStruck;
        const bool pawnCapture = t[0] == ' ' && t[3] == 'x';
        // A pawn capture keeps its file even when it is the only one. The separator is still in
        // the pattern here, so captures and quiet moves to a square are counted apart.
        if (pawnCapture || countMatches(anyFrom, list) > 1) {
            std::string fileOnly = t;
            fileOnly[2] = kStruck;
            std::string rankOnly = t;
            rankOnly[1] = kStruck;
            // The file is preferred, then the rank. If neither singles the move out, t keeps the
            // full from-square.
            if (countMatches(fileOnly, list) <= 1)
                t = fileOnly;
            else if (countMatches(rankOnly, list) <= 1)
                t = rankOnly;
        } else {
            t = anyFrom;
        }
        // The "-" may be struck only after the counting, since as a wildcard it would let captures
        // match too.
        if (t[3] == '-') t[3] = kStruck;
        s.replace(a, 6, t);
    }
    std::string result;
    result.reserve(s.size());
    for (char c : s)
        if (c != kStruck) result += c;
    return result;
}

// Works out the same short form as shortForm, but from squares instead of text. The moves must
// include the move itself and every legal move to its target; others are ignored. The board is the
// one before the move. buf needs room for kMaxShortFormText characters and gets no terminating
// zero.
size_t writeShortFormAmong(const GeneratedMove& move, std::string_view longText,
                           std::span<const GeneratedMove> moves, const Board& board, char* buf) {
    const bool castling = move.kind == CastleKingSide || move.kind == CastleQueenSide;
    if (castling || isPromotion(move.kind) || longText.size() < 6) {
        // Castling and promotions need no other move.
        const std::string text = shortForm(longText, 0, {});
        const size_t n = std::min(text.size(), kMaxShortFormText);
        std::memcpy(buf, text.data(), n);
        return n;
    }
    static constexpr char kLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};
    auto letterOf = [&](const GeneratedMove& m) {
        const int code = board[m.from];
        return kLetters[code > 6 ? code - 6 : code];
    };
    const char piece = letterOf(move);
    const bool capture = isCaptureKind(move.kind);
    int sameTarget = 0, sameFile = 0, sameRank = 0;
    for (const GeneratedMove& m : moves) {
        if (m.to != move.to || m.kind == CastleKingSide || m.kind == CastleQueenSide) continue;
        if (isCaptureKind(m.kind) != capture || letterOf(m) != piece) continue;
        // The move counts itself in all three totals, so 1 means that no rival shares the
        // property.
        ++sameTarget;
        sameFile += fileOfCell(m.from) == fileOfCell(move.from);
        sameRank += rankOfCell(m.from) == rankOfCell(move.from);
    }
    bool keepFile = false, keepRank = false;
    if ((piece == ' ' && capture) || sameTarget > 1) {
        // With queens on a1, a3 and c1 all able to reach c3, the move from a1 has sameFile 2 and
        // sameRank 2, so both are kept: "Qa1c3". From c1 the file alone is enough: "Qcc3".
        if (sameFile <= 1)
            keepFile = true;
        else if (sameRank <= 1)
            keepRank = true;
        else
            keepFile = keepRank = true;
    }
    size_t n = 0;
    buf[n++] = piece;
    if (keepFile) buf[n++] = longText[1];
    if (keepRank) buf[n++] = longText[2];
    if (capture) buf[n++] = 'x';
    buf[n++] = longText[4];
    buf[n++] = longText[5];
    // What follows the squares: " e.p." and the check sign.
    const std::string_view rest = longText.substr(6, kMaxShortFormText - n);
    std::memcpy(buf + n, rest.data(), rest.size());
    return n + rest.size();
}

std::string shortFormAmong(const GeneratedMove& move, std::string_view longText,
                           std::span<const GeneratedMove> moves, const Board& board) {
    char buf[kMaxShortFormText];
    return std::string(buf, writeShortFormAmong(move, longText, moves, board, buf));
}

namespace {

// Puts the characters into the string, reusing its room.
void setText(std::string& text, const char* chars, size_t n) {
    // Resizing comes before data() is taken, as it may move the characters. Equal lengths skip it.
    if (text.size() != n) text.resize(n);
    char* out = text.data();
    // List lines are 6 to 18 characters: two overlapping fixed-size copies, no library call.
    if (n >= 8 && n <= 16) {
        // For n = 10 the copies cover characters 0 to 7 and 2 to 9; the overlap is written twice
        // with the same values.
        std::memcpy(out, chars, 8);
        std::memcpy(out + n - 8, chars + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(out, chars, 4);
        std::memcpy(out + n - 4, chars + n - 4, 4);
    } else {
        std::memcpy(out, chars, n);
    }
}

} // namespace

// Fills both lists at matching indices from a single generation, reusing the strings already in
// them. Each short line is derived from the long line in buf, so mark and suffixes agree.
void buildMoveLists(const Position& position, std::span<const ChildMove> children,
                    LegalMoveList& list, ShortMoveList& shortList) {
    GeneratedMove moves[kMaxMoves];
    const int count = generateLegalMoves(position, moves, true);
    const size_t n = static_cast<size_t>(count);
    list.resize(n);
    shortList.resize(n);
    static constexpr char kLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};

    // Moves chained by target cell: a disambiguator is looked for only among the moves of the
    // same piece letter and separator that end on the same square.
    int firstOnCell[144];
    int nextOnCell[kMaxMoves];
    char letter[kMaxMoves];
    std::fill(std::begin(firstOnCell), std::end(firstOnCell), -1);
    // Going backwards and linking at the head leaves each chain in generation order, ended by -1.
    for (int i = count; i-- > 0;) {
        const GeneratedMove& m = moves[i];
        const int code = position.board[m.from];
        letter[i] = kLetters[code > 6 ? code - 6 : code];
        nextOnCell[i] = firstOnCell[m.to];
        firstOnCell[m.to] = i;
    }

    char buf[24];
    for (int i = 0; i < count; ++i) {
        const GeneratedMove& m = moves[i];
        const int length = writeLongMoveText(m, position.board, buf + 2);
        const char mark =
            treeMarkOf(std::string_view(buf + 2, static_cast<size_t>(length)), children);
        buf[0] = mark;
        buf[1] = ' ';
        setText(list[static_cast<size_t>(i)], buf, static_cast<size_t>(length + 2));

        if (m.kind == CastleKingSide || m.kind == CastleQueenSide) {
            setText(shortList[static_cast<size_t>(i)], buf, static_cast<size_t>(length + 2));
            continue;
        }
        const bool capture = isCaptureKind(m.kind);
        bool keepFile = false, keepRank = false;
        if (isPromotion(m.kind)) {
            // Promotions skip the count because the choices of one pawn share piece, from-square
            // and target, and would look like rivals of each other.
            keepFile = capture;
        } else {
            int sameTarget = 0, sameFile = 0, sameRank = 0;
            for (int j = firstOnCell[m.to]; j >= 0; j = nextOnCell[j]) {
                const GeneratedMove& o = moves[j];
                if (letter[j] != letter[i] || isCaptureKind(o.kind) != capture ||
                    o.kind == CastleKingSide || o.kind == CastleQueenSide)
                    continue;
                ++sameTarget;
                sameFile += fileOfCell(o.from) == fileOfCell(m.from);
                sameRank += rankOfCell(o.from) == rankOfCell(m.from);
            }
            if ((letter[i] == ' ' && capture) || sameTarget > 1) {
                if (sameFile <= 1)
                    keepFile = true;
                else if (sameRank <= 1)
                    keepRank = true;
                else
                    keepFile = keepRank = true;
            }
        }
        // buf + 2 holds piece, from-square, separator, to-square and the suffixes; the short
        // line is the same text with the from-square (or part of it) and a "-" struck out,
        // written straight into its string.
        const size_t shortLength =
            static_cast<size_t>(length + 2) - 3 + keepFile + keepRank + capture;
        std::string& line = shortList[static_cast<size_t>(i)];
        if (line.size() != shortLength) line.resize(shortLength);
        char* out = line.data();
        size_t k = 0;
        out[k++] = mark;
        out[k++] = ' ';
        out[k++] = buf[2];
        if (keepFile) out[k++] = buf[3];
        if (keepRank) out[k++] = buf[4];
        if (capture) out[k++] = 'x';
        out[k++] = buf[6];
        out[k++] = buf[7];
        for (int c = 8; c < length + 2; ++c) out[k++] = buf[c];
    }
}

// Needs only the text entries, but each line may scan the whole list several times, so the cost
// grows with the square of its length.
void buildShortMoveList(const LegalMoveList& list, ShortMoveList& shortList) {
    shortList.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) shortList[i] = shortForm(list[i], 2, list);
}

std::string translateMove(std::string_view text, Language language) {
    std::string out(text);
    if (language == Language::English) return out;
    //                       K    Q    R    B    N    P
    static constexpr char kLetters[3][6] = {{'R', 'D', 'T', 'A', 'C', 'P'},
                                            {'R', 'D', 'T', 'F', 'C', 'P'},
                                            {'K', 'D', 'T', 'L', 'S', 'B'}};
    // English has returned already, so language values 1 to 3 select rows 0 to 2. Only capitals
    // are replaced, once each, which leaves squares and "e.p." alone and keeps a king written as
    // 'R' from being taken for a rook.
    const char* row = kLetters[static_cast<int>(language) - 1];
    for (char& c : out) {
        switch (c) {
        case 'K':
            c = row[0];
            break;
        case 'Q':
            c = row[1];
            break;
        case 'R':
            c = row[2];
            break;
        case 'B':
            c = row[3];
            break;
        case 'N':
            c = row[4];
            break;
        case 'P':
            c = row[5];
            break;
        default:
            break;
        }
    }
    return out;
}

// Accepts the piece letters of all three translated rows together, so 'R' means king here, not
// rook. It must be applied once only: 'T' gives 'R', and a second pass would give 'K'. Blank
// stands for a pawn, and '.' occurs where "e.p." has its first dot.
char pieceLetterFrom(char letter) {
    switch (letter) {
    case 'C':
    case 'S':
        return 'N';
    case 'A':
    case 'F':
    case 'L':
        return 'B';
    case 'T':
        return 'R';
    case 'D':
        return 'Q';
    case 'K':
    case 'R':
        return 'K';
    case ' ':
    case '.':
        return letter;
    default:
        throw FatalError(std::string("Invalid notation \"") + letter + "\"");
    }
}

std::string displayForm(std::string_view longText, bool translate, const NotationStyle& style,
                        const LegalMoveList& list) {
    // Shortening has to precede translation, because shortForm compares the text with the English
    // letters of the list.
    std::string text = style.shortAlgebraic ? shortForm(longText, 0, list) : std::string(longText);
    return translate ? translateMove(text, style.language) : text;
}

std::string shortFormOf(std::string_view longText, const LegalMoveList& list,
                        const ShortMoveList& shortList) {
    // Entries are compared without mark and blank, and the result also comes without them. A text
    // that is not in the list throws.
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string_view(list[i]).substr(2) == longText && i < shortList.size())
            return shortList[i].substr(2);
    throw FatalError("No short form of " + std::string(longText));
}

// Expands a displayed line to the fixed layout of the long text, with '~' for what the short form
// leaves out. With prefix 2, "Nbd2" becomes "Nb~-d2" and "N1xd2" becomes "N~1xd2". Castling keeps
// its text.
std::string listTextToPattern(std::string_view line, int prefix, const NotationStyle& style) {
    const size_t a = static_cast<size_t>(prefix);
    std::string b(line);
    if (style.shortAlgebraic && b.find('O') == std::string::npos && b.size() > a) {
        // The token runs from the move's first character up to the first blank at or after
        // position 4 of the line (counted from 1).
        size_t end = b.find(' ', 3);
        if (end == std::string::npos) end = b.size();
        if (end < a) end = a;
        const std::string token = b.substr(a, end - a);
        const std::string u = token.substr(0, 6);
        std::string p = "~~~-~~";
        p[0] = u.empty() ? ' ' : u[0];
        if (token.size() >= 2) {
            // The target is read from the end of the token, as its place from the start varies
            // with the origin characters and the "x".
            p[4] = token[token.size() - 2];
            p[5] = token[token.size() - 1];
        }
        size_t c = 1;
        if (u.find('x') != std::string::npos) p[3] = 'x', c = 0;
        // c makes up for a missing "x": a full from-square gives 5 characters without it or 6 with
        // it, and one origin character gives 4 or 5. Shorter tokens name no origin.
        if (u.size() == 6 - c) {
            p[1] = u[1];
            p[2] = u[2];
        } else if (u.size() == 5 - c) {
            if (u[1] >= 'a' && u[1] <= 'h')
                p[1] = u[1];
            else
                p[2] = u[1];
        }
        b.replace(a, token.size(), p);
    }
    // This follows the expansion because only the fixed layout puts the promotion letter at offset
    // 8, as in " ~~-e8 =D".
    if (style.language != Language::English) {
        if (b.size() > a) b[a] = pieceLetterFrom(b[a]);
        if (b.size() > a + 8) b[a + 8] = pieceLetterFrom(b[a + 8]);
    }
    return b;
}

// Writes squares as digit pairs, file before rank: " e7-e8 =Q" gives " (57581)", the last digit
// being the promotion piece. The side matters only for castling, whose text names no rank.
std::string internationalCode(std::string_view longText, bool blackMoved,
                              const NotationStyle& style) {
    if (!style.international) return {};
    const std::string_view l = longText;
    std::string code;
    // The longer castling text is tested first because it also begins with " O-O". The codes are
    // the king's squares: 5838 is e8 to c8.
    if (l.substr(0, 6) == " O-O-O") {
        code = blackMoved ? "5838" : "5131";
    } else if (l.substr(0, 4) == " O-O") {
        code = blackMoved ? "5878" : "5171";
    } else if (l.size() >= 6) {
        code += static_cast<char>(l[1] - 'a' + '1');
        code += l[2];
        code += static_cast<char>(l[4] - 'a' + '1');
        code += l[5];
        if (l.size() > 8 && l[7] == '=') {
            switch (l[8]) {
            case 'Q':
                code += '1';
                break;
            case 'R':
                code += '2';
                break;
            case 'B':
                code += '3';
                break;
            case 'N':
                code += '4';
                break;
            default:
                break;
            }
        }
    }
    return " (" + code + ")";
}

} // namespace zrk
