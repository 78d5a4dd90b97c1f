#include "interchange/pgn_file.h"

#include "platform/text_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/settings.h"

namespace zrk {

namespace {

constexpr size_t kMaxGameFileNameFromDetails = 60;

// Whether the haystack holds the needle, letters of any script taken in either case.
bool containsFolded(std::string_view haystack, std::string_view needle) {
    return lowerCaseText(haystack).find(lowerCaseText(needle)) != std::string::npos;
}

} // namespace

namespace {

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A tag pair starting at the "[" at text[at]: its name and value, the value's escapes \" and
// \\ read as the characters, and the index after its "]". Nothing when it is no whole tag.
struct TagPair {
    std::string_view name;
    std::string value;
    size_t end = 0;
};

std::optional<TagPair> readTagPair(std::string_view text, size_t at) {
    size_t i = at + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t nameStart = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '"' && text[i] != ']')
        ++i;
    TagPair tag;
    tag.name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && text[i] != '"' && text[i] != ']') ++i;
    if (i >= text.size() || text[i] != '"') return std::nullopt;
    // The value goes over in runs up to the closing quote or a backslash.
    for (++i;; ++i) {
        const size_t run = i;
        while (i < text.size() && text[i] != '"' && text[i] != '\\') ++i;
        tag.value.append(text.substr(run, i - run));
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '"') break;
        if (i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
            tag.value += text[++i];
        else
            tag.value += text[i];
    }
    const size_t close = text.find(']', i + 1);
    tag.end = close == std::string_view::npos ? text.size() : close + 1;
    return tag;
}

// The separator of the program's own semicolon layout ("e5;  2. Nf3", or at a line's end),
// which is no comment.
bool isSeparatorSemicolon(std::string_view text, size_t at) {
    size_t i = at + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i >= text.size() || (text[i] >= '0' && text[i] <= '9');
}

// The termination marker at text[at], if one stands there as a token of its own.
size_t resultLength(std::string_view text, size_t at) {
    for (std::string_view marker : {"1-0", "0-1", "1/2-1/2", "*"}) {
        if (text.compare(at, marker.size(), marker) != 0) continue;
        const size_t after = at + marker.size();
        if (after >= text.size() || !isAlnum(text[after])) return marker.size();
    }
    return 0;
}

// The characters that can change the scanner's state in the middle of a game's moves: those
// that open or close comments, tags and variations, and those of the results.
constexpr auto kMayMatter = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("{;[()-/*")) table[c] = true;
    return table;
}();

// The first character at or after i that kMayMatter names, or text.size(). With SSE2 sixteen
// characters are tested at a time: most of a game's moves hold none of them.
size_t skipQuiet(std::string_view text, size_t i) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
#if defined(__SSE2__)
    const __m128i specials[8] = {_mm_set1_epi8('{'), _mm_set1_epi8(';'), _mm_set1_epi8('['),
                                 _mm_set1_epi8('('), _mm_set1_epi8(')'), _mm_set1_epi8('-'),
                                 _mm_set1_epi8('/'), _mm_set1_epi8('*')};
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hit = _mm_cmpeq_epi8(block, specials[0]);
        for (int k = 1; k < 8; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, specials[k]));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < size && !kMayMatter[data[i]]) ++i;
    return i;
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
        if (i > 0 && isAlnum(text[i - 1])) continue;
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

void PgnGameScanner::startGame(const PgnLine& line, size_t column, std::string details,
                               bool event) {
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
    variationDepth_ = 0;
}

void PgnGameScanner::tag(const PgnLine& line, size_t column, std::string_view name,
                         std::string value) {
    const bool event = name == "Event";
    switch (block_) {
    case Block::None:
        if (event) {
            startGame(line, column, std::move(value), true);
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
            pending_ = " : " + value;
        }
        return;
    case Block::Pending:
        if (event) {
            heading_ += pending_;
            pending_.clear();
            block_ = Block::None;
            startGame(line, column, std::move(value), true);
        } else {
            pending_ += " : " + value;
        }
        return;
    case Block::Game:
        if (hasMoves_ || (event && hasEvent_)) {
            startGame(line, column, std::move(value), event);
        } else {
            current_.row.details += " : ";
            current_.row.details += value;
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
        current_.row.details = pending_.substr(3);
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
    if (!text.empty() && text[0] == '%') return; // an escape line belongs to no game
    if (inBrace_) {
        // A comment left open does not swallow the games after it.
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string_view::npos && text[first] == '[') {
            const std::optional<TagPair> t = readTagPair(text, first);
            if (t && t->name == "Event") inBrace_ = false;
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
            i = skipQuiet(text, i);
            if (i >= text.size()) break;
            if (text[i] == '-' || text[i] == '/') {
                const size_t at = i - (i > 0 ? 1 : 0);
                const size_t result =
                    i > 0 && (at == 0 || !isAlnum(text[at - 1])) ? resultLength(text, at) : 0;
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
            ++i;
        } else if (c == ';' && !isSeparatorSemicolon(text, i)) {
            break;
        } else if (c == '[' && (variationDepth_ == 0 || i == text.find_first_not_of(" \t"))) {
            std::optional<TagPair> t = binary ? std::nullopt : readTagPair(text, i);
            if (!t) break; // a broken tag line starts nothing
            tag(line, i, t->name, std::move(t->value));
            i = t->end;
        } else if (c == '(') {
            ++variationDepth_;
            ++i;
        } else if (c == ')') {
            if (variationDepth_ > 0) --variationDepth_;
            ++i;
        } else if (isAlnum(c) || c == '*') {
            size_t end = i;
            while (end < text.size() && isAlnum(text[end])) ++end;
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
            const size_t result = variationDepth_ == 0 ? resultLength(text, i) : 0;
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

void PgnFile::probe(Access access) {
    source_ = path_;
    if (!isStandardInput(path_)) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::file_status status = fs::status(path_, error);
        if (!fs::exists(status)) {
            failure_ = Failure::Missing;
            return;
        }
        if (fs::is_directory(status)) {
            failure_ = Failure::Directory;
            return;
        }
        // A device or a pipe has no end to read to (/dev/zero would fill the memory).
        if (!fs::is_regular_file(status)) {
            failure_ = Failure::Unreadable;
            return;
        }
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            failure_ = Failure::Unreadable;
            return;
        }
        char start[6] = {};
        in.read(start, sizeof start);
        if (in.bad()) {
            failure_ = Failure::Unreadable;
            return;
        }
        const std::string_view first(start, static_cast<size_t>(in.gcount()));
        if (compressionOf(first) == PgnCompression::None) {
            // A name that promises compressed data over data that is none is a damaged file.
            if (compressionNamedBy(path_) != PgnCompression::None) {
                failure_ = Failure::Damaged;
                return;
            }
            const PgnEncoding encoding = pgnEncodingOf(first.substr(0, 2));
            if (encoding == PgnEncoding::Bytes) return;
            // UTF-16 files are converted whole; they are rare and small.
            std::string bytes;
            if (!readWholeFile(path_, bytes)) {
                failure_ = Failure::Unreadable;
                return;
            }
            inMemory_ = true;
            text_ = utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
            return;
        }
    }
    // Standard input, or a compressed file: read through the decompressing stream.
    auto stream = std::make_shared<DecompressingStream>(path_);
    if (!*stream) {
        failure_ = Failure::Damaged;
        return;
    }
    const PgnEncoding encoding = pgnEncodingOf(stream->peek(2));
    if (stream->damaged()) {
        failure_ = Failure::Damaged;
        return;
    }
    if (encoding != PgnEncoding::Bytes) {
        const std::string bytes{std::istreambuf_iterator<char>(*stream),
                                std::istreambuf_iterator<char>()};
        if (stream->damaged()) {
            failure_ = Failure::Damaged;
            return;
        }
        inMemory_ = true;
        text_ = utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
        return;
    }
    if (access == Access::Anywhere || (access == Access::FromStart && isStandardInput(path_))) {
        auto spool = std::make_shared<SpooledFile>(*stream);
        if (stream->damaged()) {
            failure_ = Failure::Damaged;
            return;
        }
        if (!spool->ok()) {
            failure_ = Failure::Unreadable;
            return;
        }
        source_ = spool->path();
        spool_ = std::move(spool);
        return;
    }
    decompress_ = true;
    opened_ = std::move(stream);
}

PgnFile PgnFile::open(const std::string& path, Ui& ui, bool keepRows) {
    PgnFile file;
    file.path_ = path;
    file.probe(keepRows ? Access::Anywhere : Access::FromStart);
    if (file.failure_ == Failure::None) file.scan(keepRows);
    if (file.failure_ != Failure::None) {
        file.rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
        file.count_ = 0;
        ui.message("Cannot read it");
    }
    return file;
}

PgnFile::Failure PgnFile::listRows(const std::string& path,
                                   const std::function<void(const PgnListRow& row)>& visit) {
    PgnFile file;
    file.path_ = path;
    file.probe(Access::Once);
    if (file.failure_ != Failure::None) return file.failure_;
    PgnGameScanner scanner(false);
    bool headingShown = false;
    auto heading = [&] {
        const std::string& details = scanner.headingDetails();
        return PgnListRow{"#", "Line",
                          "  Details" + (hasHighByte(details) ? pgnTextAsUtf8(details) : details),
                          0};
    };
    auto take = [&] {
        for (const ScannedGame& game : scanner.completed()) {
            if (!headingShown) {
                // The heading is whole once the first game has started.
                visit(heading());
                headingShown = true;
            }
            visit(game.row);
        }
        scanner.completed().clear();
    };
    const Failure read = file.readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        take();
        return true;
    });
    scanner.finish();
    if (!headingShown && scanner.completed().empty()) visit(heading());
    take();
    return read;
}

PgnFile PgnFile::fromText(std::string_view bytes, std::string path) {
    PgnFile file;
    file.path_ = std::move(path);
    file.inMemory_ = true;
    const PgnEncoding encoding = pgnEncodingOf(bytes);
    file.text_ = encoding == PgnEncoding::Bytes
                     ? std::string(bytes)
                     : utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
    file.scan(true);
    return file;
}

std::shared_ptr<std::istream> PgnFile::openStream() const {
    if (inMemory_) return nullptr;
    if (opened_) return std::exchange(opened_, nullptr);
    if (decompress_) {
        // Standard input has been read already.
        if (isStandardInput(source_)) return nullptr;
        auto in = std::make_shared<DecompressingStream>(source_);
        if (!*in) return nullptr;
        return in;
    }
    auto in = std::make_shared<std::ifstream>(source_, std::ios::binary);
    if (!*in) return nullptr;
    return in;
}

// Calls visit(line) for each line from the given place on, as long as it returns true.
template <typename Visit>
PgnFile::Failure PgnFile::readLines(int firstNumber, std::uint64_t offset, Visit&& visit) const {
    PgnLine line;
    if (inMemory_) {
        PgnLineReader reader(std::string_view(text_), firstNumber, offset);
        while (reader.next(line))
            if (!visit(line)) break;
        return Failure::None;
    }
    const std::shared_ptr<std::istream> in = openStream();
    if (!in) return Failure::Unreadable;
    // A decompressed text is only ever read from its start, and cannot seek.
    if (offset != 0) in->seekg(static_cast<std::streamoff>(offset));
    PgnLineReader reader(*in, firstNumber, offset);
    while (reader.next(line))
        if (!visit(line)) break;
    if (const auto* decompressed = dynamic_cast<const DecompressingStream*>(in.get()))
        if (decompressed->damaged()) return Failure::Damaged;
    return reader.failed() ? Failure::Unreadable : Failure::None;
}

void PgnFile::scan(bool keepRows) {
    rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
    PgnGameScanner scanner(false);
    auto take = [&] {
        if (keepRows)
            for (ScannedGame& game : scanner.completed()) rows_.push_back(std::move(game.row));
        scanner.completed().clear();
    };
    const Failure read = readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        take();
        return true;
    });
    scanner.finish();
    take();
    if (read != Failure::None) failure_ = read;
    rows_[0].details += scanner.headingDetails();
    count_ = scanner.gamesStarted();
}

std::string PgnFile::rawGameText(int n) const {
    if (n < 1 || n >= static_cast<int>(rows_.size())) return {};
    const std::uint64_t start = rows_[static_cast<size_t>(n)].start;
    const bool last = static_cast<size_t>(n) + 1 >= rows_.size();
    if (inMemory_) {
        const std::uint64_t end = last ? text_.size() : rows_[static_cast<size_t>(n) + 1].start;
        return text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    }
    const std::shared_ptr<std::istream> in = openStream();
    if (!in) return {};
    std::uint64_t end = 0;
    if (last) {
        in->seekg(0, std::ios::end);
        end = static_cast<std::uint64_t>(in->tellg());
    } else {
        end = rows_[static_cast<size_t>(n) + 1].start;
    }
    std::string text(static_cast<size_t>(end > start ? end - start : 0), '\0');
    in->seekg(static_cast<std::streamoff>(start));
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in->gcount()));
    return text;
}

bool PgnFile::forEachGame(const std::function<bool(const ScannedGame& game)>& visit) const {
    PgnGameScanner scanner(true);
    bool going = true;
    auto take = [&] {
        for (const ScannedGame& game : scanner.completed())
            if (going && !visit(game)) going = false;
        scanner.completed().clear();
        return going;
    };
    const Failure read = readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        return take();
    });
    if (going) {
        scanner.finish();
        take();
    }
    return read == Failure::None;
}

std::string PgnFile::caption() const {
    const int count = gameCount();
    return std::to_string(count) + " game" + (count == 1 ? "" : "s") + " in " + path_;
}

std::string PgnFile::gameText(int n) const {
    if (n < 1 || n >= static_cast<int>(rows_.size())) return {};
    const PgnListRow& row = rows_[static_cast<size_t>(n)];
    const PgnListRow* next =
        static_cast<size_t>(n) + 1 < rows_.size() ? &rows_[static_cast<size_t>(n) + 1] : nullptr;
    std::string text;
    readLines(row.firstLine, row.offset, [&](const PgnLine& line) {
        const std::string_view whole = line.text;
        if (!whole.empty() && whole[0] == '%') return !next || line.number < next->firstLine;
        const size_t from = line.number == row.firstLine ? static_cast<size_t>(row.firstColumn) : 0;
        if (next && line.number == next->firstLine) {
            const auto to = static_cast<size_t>(next->firstColumn);
            if (to > from) text.append(whole.substr(from, to - from));
            return false;
        }
        text.append(whole.substr(std::min(from, whole.size())));
        text += "\r\n";
        return true;
    });
    return text;
}

std::string safeFileName(std::string_view text) {
    std::string name(text);
    bool leading = true;
    for (char& c : name) {
        const bool unsafe = static_cast<unsigned char>(c) < 32 || c == 127 || c == '/' ||
                            c == '\\' || c == ':' || (leading && c == '.');
        if (c != '.') leading = false;
        if (unsafe) c = '_';
    }
    return name;
}

namespace {

ImportResult importGameOfFile(Session& session, std::string_view details, int number, bool utf8,
                              std::string_view text, bool excludeFromLibrary,
                              const ImportOptions& options) {
    // A new game from the initial position; the caller has dealt with unsaved work.
    session.tree.setUpStart = false;
    session.startNewTree(false);
    session.header = importedGameHeader(excludeFromLibrary);
    session.tree.fileName = safeFileName(cutToCharacters(details, kMaxGameFileNameFromDetails));
    ImportOptions fileOptions = options;
    // The scan has found out whether this game alone reads as UTF-8; one that does not is
    // Windows-1252.
    fileOptions.detectUtf8 = utf8;
    fileOptions.lineComments = true;
    if (fileOptions.gameNumber == 0) fileOptions.gameNumber = number;
    ImportResult result = importGameText(session, text, fileOptions);
    // A game that says whether it is left out of the library ([ZrkLibrary]) keeps its word.
    if (!result.libraryTagRead) session.header.excludedFromLibrary = excludeFromLibrary;
    return result;
}

// A relative path without a ".." step stays below the directory it is taken from.
bool leavesItsParent(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.has_root_path()) return true;
    for (const std::filesystem::path& part : path)
        if (part == "..") return true;
    return false;
}

} // namespace

ImportResult importScannedGame(Session& session, const ScannedGame& game, bool excludeFromLibrary,
                               const ImportOptions& options) {
    return importGameOfFile(session, game.row.details, std::atoi(game.row.number.c_str()),
                            game.row.utf8, game.text, excludeFromLibrary, options);
}

ImportResult importGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                        const ImportOptions& options) {
    const bool inList = n >= 1 && n <= file.gameCount();
    const std::string text = inList ? file.rawGameText(n) : std::string();
    const PgnListRow* row = inList ? &file.rows()[static_cast<size_t>(n)] : nullptr;
    return importGameOfFile(session, row ? std::string_view(row->details) : std::string_view(),
                            inList ? n : 0, row && row->utf8, text, excludeFromLibrary, options);
}

std::string numberedGameFileName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits + ".ZRK";
}

std::optional<int> parseGameNumber(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text = text.substr(start, text.find_last_not_of(' ') - start + 1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

RangeImportReport importRange(Session& session, const PgnFile& file,
                              const RangeImportRequest& request, const GameWriter& write) {
    RangeImportReport report;
    const std::optional<int> first = parseGameNumber(request.firstGame);
    const std::optional<int> last = parseGameNumber(request.lastGame);
    if (!first || !last || *first < 1 || *last < *first || *last > file.gameCount()) {
        session.ui().message("Invalid range of Game numbers");
        return report;
    }

    namespace fs = std::filesystem;
    std::error_code error;
    if (request.folderBelowParent && leavesItsParent(request.folderName)) {
        session.ui().message("Could not create a new subdir/folder " + request.folderName +
                             " : it must lie below " + request.parentDir);
        return report;
    }
    const fs::path folder = fs::path(request.parentDir) / request.folderName;
    auto cannotCreate = [&](const fs::path& path) {
        session.ui().message("Could not create a new subdir/folder " +
                             fs::absolute(path, error).lexically_normal().string() +
                             " : Already exists?");
    };
    // The games are written into a hidden folder beside the new one, which takes the new name
    // once every game is in it: a run cut short leaves no folder of half the games.
    std::optional<PendingFolder> pending;
    if (!request.folderName.empty()) pending.emplace(folder.string());
    if (!pending || !pending->made()) {
        cannotCreate(folder);
        return report;
    }
    report.started = true;
    report.folder = folder.string();
    const fs::path hidden = pending->hiddenPath();

    // The new files are synced to the disk together when the folder takes its name, not one by
    // one.
    Session::ModeScope batchWrites(session, {.deferSync = true, .hiddenFolder = true});
    std::string lastWritten; // the real path of the last game, when it was written
    // Each game is imported, written and reported; scanned is null when the file's list is
    // at hand and the game is read by number.
    auto importOne = [&](int number, const ScannedGame* scanned) {
        if (request.beforeGame) request.beforeGame(number);
        RangeGameReport game;
        game.number = number;
        // The lists are written out once, for the last game, after the loop.
        ImportOptions options = request.import;
        options.finalLists = false;
        // A game may bring its own notation and board view ([ZrkDisplay]); the next one is read
        // in the language asked for.
        const NotationStyle style = session.style();
        const ViewOrientation orientation = session.orientation();
        game.import =
            scanned ? importScannedGame(session, *scanned, request.excludeFromLibrary, options)
                    : importGame(session, file, number, request.excludeFromLibrary, options);
        session.tree.fileName = numberedGameFileName(number);
        game.path = (folder / session.tree.fileName).string();
        lastWritten.clear();
        if (!game.import.refused)
            game.written = write(session, (hidden / session.tree.fileName).string());
        if (game.written) {
            lastWritten = game.path;
            updateRecentFiles(session.settings, game.path, session.quiet(), false);
        }
        session.setStyle(style);
        session.setOrientation(orientation);
        if (request.afterGame) request.afterGame(game);
        if (request.keepReports) report.games.push_back(std::move(game));
        session.ui().processEvents();
    };
    if (static_cast<int>(file.rows().size()) == file.gameCount() + 1) {
        for (int number = *first; number <= *last; ++number) importOne(number, nullptr);
    } else {
        // A file opened without its list is read once more, as a stream.
        int number = 0;
        file.forEachGame([&](const ScannedGame& scanned) {
            ++number;
            if (number >= *first) importOne(number, &scanned);
            return number < *last;
        });
    }
    batchWrites.end();
    if (!pending->commit()) {
        // Something has taken the name meanwhile: the games stay where they are.
        report.folderPlaced = false;
        report.folder = hidden.string();
        cannotCreate(folder);
        session.ui().message("The games are in " +
                             fs::absolute(hidden, error).lexically_normal().string());
    } else if (!lastWritten.empty()) {
        // The board's game is the last one written, now under the folder's own name.
        session.tree.fileName = lastWritten;
    }
    session.computeLegalMoves();
    return report;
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
