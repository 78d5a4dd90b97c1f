#include "interchange/pgn_scanner.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "interchange/pgn_lexer.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"

namespace zrk {

namespace {

// Whether the haystack holds the needle, letters of any script taken in either case.
bool containsFolded(std::string_view haystack, std::string_view needle) {
    return lowerCaseText(haystack).find(lowerCaseText(needle)) != std::string::npos;
}

// Whether a tag on a line starts and cuts games as a tag: its value's closing quote is on the
// line, its "]" or not (and its name is the one asked for, if any). One without its "]" is no
// tag to the importer, so it gives the row no details.
bool cutsGames(const PgnTagPair& tag, std::string_view name = {}) {
    const bool read = tag.status == PgnTagPair::Status::Whole ||
                      (tag.status == PgnTagPair::Status::Unfinished && tag.valueRead);
    return read && (name.empty() || tag.name == name);
}

// Whether the text holds a control character other than the tab, looked at sixteen bytes at a
// time: every line of a file is looked at so.
bool holdsControlByte(std::string_view text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8('\t');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // The bytes up to 0x1F are those the unsigned minimum with 0x1F leaves as they are.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, highestControl), block);
        if (_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(block, tab), control)) != 0)
            return true;
    }
#endif
    for (; i < size; ++i)
        if (data[i] < ' ' && data[i] != '\t') return true;
    return false;
}

// A move number ("12." or "1...") or a result marker among the words of the text.
// A move as movetext writes it right after its number: a square, a piece letter and a square,
// or a castling.
bool startsWithMove(std::string_view text) {
    size_t i = text.find_first_not_of(". \t");
    if (i == std::string_view::npos) return false;
    if (text.compare(i, 3, "O-O") == 0 || text.compare(i, 3, "0-0") == 0) return true;
    if (std::string_view("KQRBN").find(text[i]) != std::string_view::npos) ++i;
    for (int squares = 0; i + 1 < text.size() && squares < 2; ++squares) {
        if (text[i] == 'x') ++i;
        if (i + 1 < text.size() && text[i] >= 'a' && text[i] <= 'h' && text[i + 1] >= '1' &&
            text[i + 1] <= '8')
            return true;
        if (text[i] >= 'a' && text[i] <= 'h')
            ++i; // the file of a pawn that captures
        else
            break;
    }
    return false;
}

bool showsMoves(std::string_view text) {
    // Binary bytes are no movetext: a line with control characters other than the tab starts
    // no untagged game, and a number only counts when a move follows it, so a file of junk
    // gives no games rather than hundreds.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < ' ' && c != '\t') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && pgnIsAlnum(text[i - 1])) continue;
        size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > i && end < text.size() && text[end] == '.' && startsWithMove(text.substr(end)))
            return true;
    }
    return false;
}

} // namespace

void PgnGameScanner::cutText(const PgnLine& line, size_t column) {
    if (collectText_ && block_ != Block::None)
        current_.text.append(line.text, segment_, column - segment_);
    segment_ = column;
}

// A game is complete: its tag values are decoded as its text will be.
void PgnGameScanner::complete() {
    current_.row.utf8 = highBytes_ && utf8_;
    // The details are shown as the game's text will be read: UTF-8, or Windows-1252 converted.
    if (current_.row.utf8)
        current_.row.details = pgnTextAsUtf8(current_.row.details);
    else if (hasHighByte(current_.row.details))
        current_.row.details = cp1252ToUtf8(current_.row.details);
    completed_.push_back(std::move(current_));
}

void PgnGameScanner::startGame(const PgnLine& line, size_t column, std::string details, bool event,
                               bool shown) {
    // A game that starts a line starts at its first column, blanks before it and all.
    if (line.text.find_first_not_of(" \t") == column) column = 0;
    if (block_ == Block::Game) {
        cutText(line, column);
        complete();
    }
    segment_ = column;
    highBytes_ = false;
    utf8_ = true;
    current_ = ScannedGame{};
    ++count_;
    current_.row = {std::to_string(count_),   std::to_string(line.number),
                    std::move(details),       line.number,
                    static_cast<int>(column), line.offset};
    current_.row.start = line.textOffset + column;
    block_ = Block::Game;
    hasEvent_ = event;
    hasMoves_ = false;
    blankAfterMoves_ = false;
    terminated_ = false;
    tagsClosed_ = false;
    detailsShown_ = shown;
    variationDepth_ = 0;
}

// A comment before a game's moves ends its tags as the importer reads them: the tags after it
// are comment text, and give the row no details.
void PgnGameScanner::commentMet() {
    if (block_ == Block::Game && !hasMoves_)
        tagsClosed_ = true;
    else if (block_ == Block::Pending && pendingCut_ == std::string::npos)
        pendingCut_ = pending_.size();
}

void PgnGameScanner::tag(const PgnLine& line, size_t column, std::string_view name,
                         std::string value, bool shown) {
    const bool event = name == "Event";
    if (!shown) value.clear();
    switch (block_) {
    case Block::None:
        if (event) {
            startGame(line, column, std::move(value), true, shown);
        } else {
            // Tags before any Event: the heading row's, unless moves follow before an Event.
            block_ = Block::Pending;
            if (line.text.find_first_not_of(" \t") == column) column = 0;
            segment_ = column;
            highBytes_ = false;
            utf8_ = true;
            current_ = ScannedGame{};
            current_.row = {"",          std::to_string(line.number), "",
                            line.number, static_cast<int>(column),    line.offset};
            current_.row.start = line.textOffset + column;
            pending_ = shown ? " : " + value : std::string();
            pendingCut_ = std::string::npos;
        }
        return;
    case Block::Pending:
        if (event) {
            heading_ += pending_;
            pending_.clear();
            block_ = Block::None;
            startGame(line, column, std::move(value), true, shown);
        } else if (shown) {
            pending_ += " : " + value;
        }
        return;
    case Block::Game:
        if (hasMoves_ || (event && hasEvent_)) {
            startGame(line, column, std::move(value), event, shown);
        } else {
            if (shown && !tagsClosed_) {
                if (detailsShown_) current_.row.details += " : ";
                current_.row.details += value;
                detailsShown_ = true;
            }
            hasEvent_ = hasEvent_ || event;
        }
        return;
    }
}

void PgnGameScanner::moveText(const PgnLine& line, size_t column, bool continuesMoves) {
    if (block_ == Block::None) {
        startGame(line, column, "", false);
    } else if (block_ == Block::Pending) {
        // The tags were a game's after all.
        block_ = Block::Game;
        ++count_;
        current_.row.number = std::to_string(count_);
        // The heading would have every tag; the game's details end at a comment.
        const size_t cut = std::min(pendingCut_, pending_.size());
        current_.row.details = cut >= 3 ? pending_.substr(3, cut - 3) : std::string();
        pending_.clear();
        hasEvent_ = false;
    } else if (hasMoves_ && (terminated_ || (blankAfterMoves_ && !continuesMoves))) {
        startGame(line, column, "", false);
    }
    hasMoves_ = true;
    blankAfterMoves_ = false;
}

void PgnGameScanner::feed(const PgnLine& line) {
    const std::string_view text = line.text;
    segment_ = 0;
    if (!text.empty() && isPgnEscapeLine(text, 0)) return; // an escape line belongs to no game
    if (inBrace_) {
        // A comment left open does not swallow the games after it.
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string_view::npos && text[first] == '[') {
            if (cutsGames(lexTagPair(text, first), "Event")) inBrace_ = false;
        }
    }
    bool blank = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') {
            blank = false;
            break;
        }
    // Binary bytes are no PGN: a line with control characters other than the tab holds no tag
    // and starts no game, so junk that happens to hold a bracket and two quotes is no tag line.
    // The moves of a game already started read on.
    const bool binary = holdsControlByte(text);
    for (size_t i = 0; i < text.size();) {
        if (block_ == Block::Game && hasMoves_ && !terminated_ && !blankAfterMoves_ && !inBrace_ &&
            variationDepth_ == 0) {
            // Inside a game's moves only comments, tags, variations and results change
            // anything, so the moves themselves are passed over quickly.
            i = skipToPgnMarkup(text, i);
            if (i >= text.size()) break;
            if (text[i] == '-' || text[i] == '/') {
                const size_t at = i - (i > 0 ? 1 : 0);
                const size_t result =
                    i > 0 && (at == 0 || !pgnIsAlnum(text[at - 1])) ? pgnResultLength(text, at) : 0;
                if (result > 0) {
                    terminated_ = true;
                    i = at + result;
                } else {
                    ++i;
                }
                continue;
            }
        }
        const char c = text[i];
        if (inBrace_) {
            const size_t close = text.find('}', i);
            if (close == std::string_view::npos) break;
            inBrace_ = false;
            i = close + 1;
            continue;
        }
        if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
            continue;
        }
        if (c == '{') {
            inBrace_ = true;
            commentMet();
            ++i;
        } else if (c == ';' && !isSeparatorSemicolon(text, i)) {
            commentMet();
            break;
        } else if (c == '[' && (variationDepth_ == 0 || i == text.find_first_not_of(" \t"))) {
            const PgnTagPair t = binary ? PgnTagPair{} : lexTagPair(text, i);
            if (!cutsGames(t)) break; // a broken tag line starts nothing
            std::string value;
            if (t.plainValue)
                value.assign(t.value);
            else
                appendTagValue(value, t.value);
            tag(line, i, t.name, std::move(value), t.status == PgnTagPair::Status::Whole);
            i = t.end;
        } else if (c == '(') {
            ++variationDepth_;
            ++i;
        } else if (c == ')') {
            if (variationDepth_ > 0) --variationDepth_;
            ++i;
        } else if (pgnIsAlnum(c) || c == '*') {
            size_t end = i;
            while (end < text.size() && pgnIsAlnum(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            const bool numberAbove1 =
                !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos &&
                word != "1";
            // Free text is no game: movetext without tags is one from the line that shows a move
            // number or a result.
            const bool untagged = block_ == Block::None || (block_ == Block::Game && hasMoves_ &&
                                                            (terminated_ || blankAfterMoves_));
            if ((untagged || (binary && block_ == Block::Pending)) && !showsMoves(text.substr(i))) {
                i = std::max(end, i + 1);
                continue;
            }
            if (variationDepth_ == 0 || block_ != Block::Game) moveText(line, i, numberAbove1);
            const size_t result = variationDepth_ == 0 ? pgnResultLength(text, i) : 0;
            if (result > 0) {
                terminated_ = true;
                end = i + result;
            }
            i = std::max(end, i + 1);
        } else {
            ++i;
        }
    }
    if (blank && hasMoves_ && block_ == Block::Game) blankAfterMoves_ = true;
    if (block_ != Block::None && utf8_ && hasHighByte(text)) {
        highBytes_ = true;
        utf8_ = utf8_ && isUtf8Text(text);
    }
    if (collectText_ && block_ != Block::None) {
        current_.text.append(text.substr(segment_));
        current_.text += "\r\n";
    }
}

void PgnGameScanner::finish() {
    if (block_ == Block::Game) complete();
    if (block_ == Block::Pending) heading_ += pending_;
    if (hasHighByte(heading_)) heading_ = pgnTextAsUtf8(heading_);
    block_ = Block::None;
    current_ = ScannedGame{};
}

std::optional<GridCell> searchGameList(Ui& ui, const std::vector<PgnListRow>& rows,
                                       std::string_view text, int startRow) {
    for (size_t r = static_cast<size_t>(std::max(startRow, 0)); r < rows.size(); ++r) {
        const std::string* cells[3] = {&rows[r].number, &rows[r].line, &rows[r].details};
        for (int c = 0; c < 3; ++c)
            if (containsFolded(*cells[c], text)) return GridCell{static_cast<int>(r), c};
    }
    ui.message("Not found");
    return std::nullopt;
}

} // namespace zrk
