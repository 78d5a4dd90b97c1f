#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zrk {

// The reading of PGN syntax that the game list, the importer and the decoding of a game's text
// share: tag pairs, comments, escape lines, annotations, results, move numbers, moves and
// variations. Nothing is copied: every piece is a view into the text read.

inline bool pgnIsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool pgnIsAlnum(char c) {
    return pgnIsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool pgnIsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
// Every byte up to the space is read as a blank between the parts of a tag pair: tabs, line
// ends and control characters.
inline bool pgnIsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A tag pair read from its "[". A value ends at its closing quote, not at a "]" inside it, and
// does not run past its line; the "]" must follow on the value's line. The name may stand on
// the lines before the value's.
struct PgnTagPair {
    enum class Status {
        Whole,     // end is after the "]"
        Broken,    // a "]" before the value, or a line end in the value or before its "]": the
                   // tag is none; end is after that character
        Unfinished // the text ended first; end is the text's size
    };
    Status status = Status::Unfinished;
    std::string_view name;
    std::string_view value; // between the quotes, escapes as written
    bool valueRead = false; // the value's closing quote was found
    // The value holds no escape and no control character: the view is its text.
    bool plainValue = true;
    size_t end = 0;
};
PgnTagPair lexTagPair(std::string_view text, size_t at);
// A tag value as text: \" and \\ read as the characters, control characters as blanks.
void appendTagValue(std::string& out, std::string_view value);

// Where the line that holds text[at] ends: the index of its CR or LF, or the text's size.
size_t pgnLineEnd(std::string_view text, size_t at);
inline bool atPgnLineStart(std::string_view text, size_t at) {
    return at == 0 || pgnIsLineEnd(text[at - 1]);
}
// A "%" at the start of a line: the line is an escape, read by no one.
inline bool isPgnEscapeLine(std::string_view text, size_t at) {
    return text[at] == '%' && atPgnLineStart(text, at);
}
// The ";" at text[at] is the separator of the program's own semicolon layout ("e5;  2. Nf3", or
// at a line's end), which is no comment: blanks, then a digit or the line's end.
bool isSeparatorSemicolon(std::string_view text, size_t at);
// The length of the result ("1-0", "0-1", "1/2-1/2", "*") at text[at], standing as a token of
// its own (no letter or digit after it); 0 when there is none.
size_t pgnResultLength(std::string_view text, size_t at);

// The importer reads the movetext loosely, a move at a time, from the first letter or digit of
// each: the pieces below say what it takes there, and the importer judges them against the game.

// A result by its first characters: "1-" is White's win, "1/" the draw, "0-1" Black's win,
// each whatever follows (a result cut short still ends the game). "0-" before anything else is
// castling written with zeros ("0-0"); "*" is no token at all to this reading.
enum class PgnLooseResult { None, WhiteWins, BlackWins, Draw, ZeroCastling };
inline PgnLooseResult pgnLooseResult(std::string_view text, size_t at) {
    const char first = text[at];
    const char second = at + 1 < text.size() ? text[at + 1] : '\0';
    if (first == '1' && second == '-') return PgnLooseResult::WhiteWins;
    if (first == '1' && second == '/') return PgnLooseResult::Draw;
    if (first != '0' || second != '-') return PgnLooseResult::None;
    return at + 2 < text.size() && text[at + 2] == '1' ? PgnLooseResult::BlackWins
                                                       : PgnLooseResult::ZeroCastling;
}

// A move number read loosely: the digits from at, whatever follows them ("12.", "12...",
// "1.e4", "12\x85"), their value held at a million, and the dots after them, the Windows-1252
// one-character "..." among them.
struct PgnLooseNumber {
    int number = 0;
    size_t digitsEnd = 0;
    size_t end = 0; // after the dots
};
inline PgnLooseNumber lexLooseMoveNumber(std::string_view text, size_t at) {
    PgnLooseNumber read;
    size_t i = at;
    for (; i < text.size() && pgnIsDigit(text[i]); ++i)
        read.number = std::min(read.number * 10 + (text[i] - '0'), 1000000);
    read.digitsEnd = i;
    while (i < text.size() && (text[i] == '.' || text[i] == '\x85')) ++i;
    read.end = i;
    return read;
}

// The characters that go on a loosely read move once its first character is read: squares,
// "x" and "-", "O" and "0" of castling, and "*" written for "x".
inline constexpr auto kContinuesLooseMove = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("-012345678Oabcdefghx*")) table[c] = true;
    return table;
}();
inline bool continuesLooseMove(char c) {
    return kContinuesLooseMove[static_cast<unsigned char>(c)];
}
// Where the letters of a move read loosely from text[at] end. A move that starts with a square,
// "O" or "0" takes five characters at most, the first and those that continue it; one that
// starts with a piece letter (or anything else) takes that letter and the character after it,
// whatever it is, and four more that continue it. Check signs, glyphs and promotions are not
// among them.
inline size_t looseMoveEnd(std::string_view text, size_t at) {
    const char first = text[at];
    const bool square = first == '0' || first == 'O' || (first >= 'a' && first <= 'h');
    size_t end = std::min(text.size(), at + (square ? 1 : 2));
    const size_t most = std::min(text.size(), at + (square ? 5 : 6));
    while (end < most && continuesLooseMove(text[end])) ++end;
    return end;
}

// An annotation "$n" from its "$": its code, held at 1000 at most, and the index after it.
struct PgnNag {
    int code = 0;
    size_t end = 0;
};
PgnNag lexNag(std::string_view text, size_t at);

// The first character at or after i that can open or close a comment, a tag or a variation or
// be part of a result ("{;[()-/*"), or text.size(). Moves hold none of them: the readers pass
// over movetext with it, sixteen characters at a time.
size_t skipToPgnMarkup(std::string_view text, size_t i);

enum class PgnTokenKind {
    TagPair,        // [Name "value"]
    BrokenTag,      // a "[" that starts no whole tag pair, up to where it broke
    BraceComment,   // {...}, the braces included; unclosed, to the end of the text
    LineComment,    // ";" to the end of its line
    EscapeLine,     // "%" at the start of a line, to its end
    Nag,            // $n
    Result,         // 1-0, 0-1, 1/2-1/2, *
    MoveNumber,     // "12", "12.", "12..."
    Move,           // a run of move characters: "e4", "Nxf3+", "O-O-O", "e8=Q!?"
    VariationStart, // (
    VariationEnd,   // )
    Other           // any other character, one at a time
};

struct PgnToken {
    PgnTokenKind kind = PgnTokenKind::Other;
    size_t begin = 0;
    size_t end = 0;
    PgnTagPair tag; // TagPair and BrokenTag
};

// Cuts a PGN text into tokens, blanks between them passed over. Without lineComments a ";" is
// no comment (clipboard text keeps it as a separator between moves); either way the separator
// of the program's semicolon layout stays one.
class PgnLexer {
public:
    explicit PgnLexer(std::string_view text, bool lineComments = true)
        : text_(text), lineComments_(lineComments) {}

    // The next token, or false at the end of the text.
    bool next(PgnToken& token);
    // The next tag pair (whole or broken), comment or escape line, the movetext before it passed
    // over quickly: no other token holds a "{", "[", ";" or a "%" that starts a line.
    bool nextTagOrComment(PgnToken& token);
    size_t position() const { return pos_; }
    std::string_view text(const PgnToken& token) const {
        return text_.substr(token.begin, token.end - token.begin);
    }

private:
    std::string_view text_;
    bool lineComments_;
    size_t pos_ = 0;
};

} // namespace zrk
