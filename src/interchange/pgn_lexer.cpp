/*
 * Cuts PGN text into tokens in one forward pass, with helpers that can also be called alone on a
 * view and an index. PgnLexer::next() skips blanks, picks a branch by the first character and lets
 * the helpers find where that piece ends; emit() then stores the end in both the token and pos_,
 * so the next call starts there. Every token covers at least one character, so a loop over next()
 * ends on any input. nextTagOrComment() moves pos_ to an opening character first and then relies
 * on next() to read it.
 */
#include "interchange/pgn_lexer.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrk {

PgnTagPair lexTagPair(std::string_view text, size_t at) {
    PgnTagPair tag;
    const size_t size = text.size();
    auto stop = [&](PgnTagPair::Status status, size_t end) {
        tag.status = status;
        tag.end = end;
        return tag;
    };
    size_t i = at + 1;
    while (i < size && pgnIsBlank(text[i])) ++i;
    // A quote ends the name as well as a blank, so [Event"x"] gives the name Event and the value
    // x.
    const size_t nameStart = i;
    for (; i < size && !pgnIsBlank(text[i]) && text[i] != '"'; ++i)
        if (text[i] == ']') return stop(PgnTagPair::Status::Broken, i + 1);
    tag.name = text.substr(nameStart, i - nameStart);
    for (; i < size && text[i] != '"'; ++i)
        if (text[i] == ']') return stop(PgnTagPair::Status::Broken, i + 1);
    if (i >= size) return stop(PgnTagPair::Status::Unfinished, size);
    const size_t valueStart = ++i;
    for (;; ++i) {
        if (i >= size) return stop(PgnTagPair::Status::Unfinished, size);
        const char c = text[i];
        if (c == '"') break;
        if (pgnIsLineEnd(c)) return stop(PgnTagPair::Status::Broken, i + 1);
        if (c == '\\' && i + 1 < size && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            tag.plainValue = false;
            ++i;
        } else if (static_cast<unsigned char>(c) < ' ') {
            tag.plainValue = false;
        }
    }
    // Set before the "]" is looked for, so a Broken or Unfinished tag can still carry a value;
    // valueRead tells.
    tag.value = text.substr(valueStart, i - valueStart);
    tag.valueRead = true;
    for (++i;; ++i) {
        if (i >= size) return stop(PgnTagPair::Status::Unfinished, size);
        if (text[i] == ']') return stop(PgnTagPair::Status::Whole, i + 1);
        if (pgnIsLineEnd(text[i])) return stop(PgnTagPair::Status::Broken, i + 1);
    }
}

// Appends to out without clearing it. The escape test must stay the same as in lexTagPair(), which
// decides by it where a value ends and whether it is plain.
void appendTagValue(std::string& out, std::string_view value) {
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size() && (value[i + 1] == '"' || value[i + 1] == '\\'))
            c = value[++i];
        out += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
}

size_t pgnLineEnd(std::string_view text, size_t at) {
    while (at < text.size() && !pgnIsLineEnd(text[at])) ++at;
    return at;
}

bool isSeparatorSemicolon(std::string_view text, size_t at) {
    // Only spaces and tabs are passed over, not pgnIsBlank() characters, so that a line end is
    // still there to be seen.
    size_t i = at + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i >= text.size() || pgnIsLineEnd(text[i]) || pgnIsDigit(text[i]);
}

// Needs at <= text.size(), since compare() throws beyond it. No marker is the start of another, so
// their order does not matter.
size_t pgnResultLength(std::string_view text, size_t at) {
    for (std::string_view marker : {"1-0", "0-1", "1/2-1/2", "*"}) {
        if (text.compare(at, marker.size(), marker) != 0) continue;
        const size_t after = at + marker.size();
        if (after >= text.size() || !pgnIsAlnum(text[after])) return marker.size();
    }
    return 0;
}

PgnNag lexNag(std::string_view text, size_t at) {
    PgnNag nag;
    size_t i = at + 1;
    // Capping at each digit keeps the product from overflowing: "$12345" goes 1, 12, 123, 1000,
    // 1000. With no digit, end stays at + 1, by which next() knows a bare "$".
    for (; i < text.size() && pgnIsDigit(text[i]); ++i)
        nag.code = std::min(nag.code * 10 + (text[i] - '0'), 1000);
    nag.end = i;
    return nag;
}

namespace {

// Must hold the same characters as specials in skipToPgnMarkup(), or the answer would depend on
// whether a character falls in a full block or in the tail.
constexpr auto kMarkup = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("{;[()-/*")) table[c] = true;
    return table;
}();

// The characters that end a move token: blanks and the characters of the other tokens.
constexpr auto kEndsMove = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c <= ' '; ++c) table[static_cast<size_t>(c)] = true;
    // "-", "/" and "*" are left out, so "O-O" stays one move.
    for (unsigned char c : std::string_view("{}[]();$\".")) table[c] = true;
    return table;
}();

// The characters that may start a tag pair, a comment or an escape line.
constexpr auto kOpensText = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("{[;%")) table[c] = true;
    return table;
}();

bool endsMove(char c) {
    return kEndsMove[static_cast<unsigned char>(c)];
}

} // namespace

size_t skipToPgnMarkup(std::string_view text, size_t i) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
#if defined(__SSE2__)
    const __m128i specials[8] = {_mm_set1_epi8('{'), _mm_set1_epi8(';'), _mm_set1_epi8('['),
                                 _mm_set1_epi8('('), _mm_set1_epi8(')'), _mm_set1_epi8('-'),
                                 _mm_set1_epi8('/'), _mm_set1_epi8('*')};
    // Only full blocks are loaded, so nothing past the text is read; the table loop below takes
    // the last 15 characters or fewer.
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hit = _mm_cmpeq_epi8(block, specials[0]);
        for (int k = 1; k < 8; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, specials[k]));
        const int mask = _mm_movemask_epi8(hit);
        // Bit k of the mask stands for byte k, so the lowest set bit is the first hit: a mask of
        // binary 101000 gives i + 3. The count is undefined for zero, hence the test.
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < size && !kMarkup[data[i]]) ++i;
    return i;
}

// token.tag is written only for a "[", so a reused token keeps an earlier tag under other kinds.
bool PgnLexer::next(PgnToken& token) {
    const size_t size = text_.size();
    while (pos_ < size && pgnIsBlank(text_[pos_])) ++pos_;
    if (pos_ >= size) return false;
    const size_t at = pos_;
    token.begin = at;
    auto emit = [&](PgnTokenKind kind, size_t end) {
        token.kind = kind;
        token.end = end;
        pos_ = end;
        return true;
    };
    // A case that breaks falls to the tests below: a refused ";" or a bare "$" becomes Other, and
    // a "%" within a line starts a Move.
    switch (text_[at]) {
    case '[':
        token.tag = lexTagPair(text_, at);
        return emit(token.tag.status == PgnTagPair::Status::Whole ? PgnTokenKind::TagPair
                                                                  : PgnTokenKind::BrokenTag,
                    token.tag.end);
    case '{': {
        // Brace comments do not nest: the first "}" closes, whatever was opened inside.
        const size_t close = text_.find('}', at + 1);
        return emit(PgnTokenKind::BraceComment, close == std::string_view::npos ? size : close + 1);
    }
    case ';':
        if (!lineComments_ || isSeparatorSemicolon(text_, at)) break;
        return emit(PgnTokenKind::LineComment, pgnLineEnd(text_, at));
    case '%':
        if (!atPgnLineStart(text_, at)) break;
        return emit(PgnTokenKind::EscapeLine, pgnLineEnd(text_, at));
    case '(':
        return emit(PgnTokenKind::VariationStart, at + 1);
    case ')':
        return emit(PgnTokenKind::VariationEnd, at + 1);
    case '$': {
        const PgnNag nag = lexNag(text_, at);
        if (nag.end == at + 1) break;
        return emit(PgnTokenKind::Nag, nag.end);
    }
    default:
        break;
    }
    // Tested before digits and moves, since "1-0" would otherwise be read as a Move.
    if (const size_t result = pgnResultLength(text_, at))
        return emit(PgnTokenKind::Result, at + result);
    if (endsMove(text_[at])) return emit(PgnTokenKind::Other, at + 1);
    size_t end = at;
    while (end < size && pgnIsDigit(text_[end])) ++end;
    // Digits are a number only when a move-ending character or the text's end follows: "12.e4"
    // gives "12." and then "e4", while "0-0" goes on as a Move.
    if (end > at && (end >= size || endsMove(text_[end]))) {
        while (end < size && text_[end] == '.') ++end;
        return emit(PgnTokenKind::MoveNumber, end);
    }
    while (end < size && !endsMove(text_[end])) ++end;
    return emit(PgnTokenKind::Move, end);
}

bool PgnLexer::nextTagOrComment(PgnToken& token) {
    const auto* data = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t size = text_.size();
    for (;;) {
        while (pos_ < size && !kOpensText[data[pos_]]) ++pos_;
        if (pos_ >= size) return false;
        const char c = text_[pos_];
        // The same conditions as in next(), so the call below cannot come back with an Other or a
        // Move.
        if ((c == '%' && !atPgnLineStart(text_, pos_)) ||
            (c == ';' && (!lineComments_ || isSeparatorSemicolon(text_, pos_)))) {
            ++pos_;
            continue;
        }
        return next(token);
    }
}

} // namespace zrk
