/*
 * Cuts PGN bytes into numbered lines and brings their characters into the encodings the readers
 * expect. PgnLineReader serves lines from one buffer that fill() renews from the stream, or from a
 * fixed text in memory; base_ plus pos_ is the place in the source. decodePgnText and
 * pgnTextAsUtf8 both take bytes that are not valid UTF-8 as Windows-1252, but only the first
 * treats moves differently from comments and tag values.
 */
#include "interchange/pgn_file_lines.h"

#include <algorithm>
#include <cstring>

#include "interchange/pgn_lexer.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/nag_symbols.h"

namespace zrk {

namespace {

// The stream is read 256 KiB at a time; a longer line makes the buffer grow until its end is
// found.
constexpr size_t kChunk = 1 << 18;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

bool hasHighByte(std::string_view text) {
    // Without an early exit the loop runs many bytes at a time.
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return (any & 0x80) != 0;
}

// Plain ASCII gives false although it is valid UTF-8, since it does not tell the encodings apart.
bool isUtf8Text(std::string_view bytes) {
    return hasHighByte(bytes) && isValidUtf8(bytes);
}

bool needsDecoding(std::string_view bytes) {
    return bytes.starts_with(kUtf8Bom) || hasHighByte(bytes);
}

// The result can mix encodings: the Windows-1252 byte E9 becomes the two bytes C3 A9 inside a
// comment, but stays one byte among the moves.
std::string decodePgnText(std::string_view bytes, bool lineComments, bool windows1252) {
    while (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (!hasHighByte(bytes)) return std::string(bytes);
    // A game is UTF-8 when it reads as UTF-8 throughout, else Windows-1252 (or Latin-1), one
    // byte a character.
    const bool utf8 = !windows1252 && isValidUtf8(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // Comments and tag values are text: they become UTF-8 with every character. The movetext
    // the move reader reads a byte at a time, as Windows-1252: figurine pieces become their
    // English letters and the ellipsis three full stops, so moves written with them are read as
    // moves, and any other character Windows-1252 lacks is "?". The lexer finds the texts as the
    // importer will read them.
    PgnLexer lexer(bytes, lineComments);
    // An empty range at 0 makes the first high byte start the search; ASCII bytes are copied
    // without it.
    size_t textStart = 0, textEnd = 0; // the next text at or after i
    auto findText = [&] {
        PgnToken token;
        while (lexer.nextTagOrComment(token)) {
            if (token.kind == PgnTokenKind::BraceComment ||
                token.kind == PgnTokenKind::LineComment) {
                textStart = token.begin;
                textEnd = token.end;
                return;
            }
            if (token.kind == PgnTokenKind::TagPair) {
                // This works because the tag's value is a view into bytes, not a copy.
                textStart = static_cast<size_t>(token.tag.value.data() - bytes.data());
                textEnd = textStart + token.tag.value.size();
                return;
            }
        }
        // With no text left both ends go to the end of the input, which also stops the loop that
        // calls findText.
        textStart = textEnd = bytes.size();
    };
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        while (i >= textEnd && textEnd < bytes.size()) findText();
        const bool text = i >= textStart && i < textEnd;
        if (!utf8) {
            if (text)
                out += cp1252ToUtf8(bytes.substr(i, 1));
            else
                out += static_cast<char>(byte);
            ++i;
            continue;
        }
        char32_t cp = 0;
        // At least one byte is taken, so the loop moves on even if the sequence length comes back
        // as 0.
        const size_t length = std::max<size_t>(decodeUtf8Sequence(bytes, i, cp), 1);
        if (cp == 0xFEFF) {
            // a byte-order mark in the middle, where files were joined
        } else if (text) {
            out.append(bytes.substr(i, length));
        } else if (cp >= 0x2654 && cp <= 0x265F) {
            // The six white pieces come first, then the six black ones in the same order: U+265E
            // is 10 places in, 10 % 6 is 4, and that is "N".
            out += "KQRBNP"[(cp - 0x2654) % 6];
        } else if (cp == 0x2026) {
            out += "...";
        } else if (size_t symbolLength = 0;
                   const int code = unicodeOnlyNagAt(bytes.substr(i), symbolLength)) {
            // An annotation Windows-1252 has no symbol for ("∓", "∞") is read as its number.
            out += "$" + std::to_string(code);
            // The symbol found may be longer than the one character decoded above, so its own
            // length counts.
            i += symbolLength;
            continue;
        } else {
            out += utf8ToCp1252(bytes.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string pgnTextAsUtf8(std::string_view bytes) {
    while (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (!hasHighByte(bytes)) return std::string(bytes);
    if (!isValidUtf8(bytes)) return cp1252ToUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0;;) {
        const size_t mark = bytes.find(kUtf8Bom, at);
        // npos as the length takes all that remains after the last mark.
        out.append(bytes.substr(at, mark == std::string_view::npos ? mark : mark - at));
        if (mark == std::string_view::npos) return out;
        at = mark + kUtf8Bom.size();
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    size_t i = 0;
    if (bytes.size() >= 2 && unitAt(0) == 0xFEFF) i = 2;
    // An odd byte at the end makes no unit and is dropped.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unitAt(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of a pair carries ten bits: D83D DE00 gives 10000 + F400 + 200, all
                // hexadecimal, which is U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // The unit after a lone high half is not consumed; the next round reads it as a
                // character of its own.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

PgnEncoding pgnEncodingOf(std::string_view start) {
    if (start.starts_with("\xFF\xFE")) return PgnEncoding::Utf16LittleEndian;
    if (start.starts_with("\xFE\xFF")) return PgnEncoding::Utf16BigEndian;
    return PgnEncoding::Bytes;
}

// The stream must already stand at offset: the reader does not seek, it only counts from there.
PgnLineReader::PgnLineReader(std::istream& in, int firstNumber, std::uint64_t offset)
    : in_(&in), base_(offset), number_(firstNumber) {}

// With eof_ set from the start fill() does nothing, and the whole text is the buffer, so offset
// becomes the position in it.
PgnLineReader::PgnLineReader(std::string_view text, int firstNumber, std::uint64_t offset)
    : text_(text), pos_(static_cast<size_t>(offset)), number_(firstNumber), eof_(true) {}

// Drops the bytes before pos_ and adds their number to base_, so places in the source stay right.
// The buffer is changed, so a line's text from an earlier next() is no longer valid after this.
bool PgnLineReader::fill() {
    if (eof_) return false;
    buffer_.erase(0, pos_);
    base_ += pos_;
    pos_ = 0;
    const size_t had = buffer_.size();
    buffer_.resize(had + kChunk);
    in_->read(buffer_.data() + had, static_cast<std::streamsize>(kChunk));
    const auto got = static_cast<size_t>(in_->gcount());
    buffer_.resize(had + got);
    if (got < kChunk) {
        eof_ = true;
        // A short read is either the end or an error; bad() tells which.
        failed_ = in_->bad();
    }
    // Set again after the resizing, which may have moved the buffer's memory.
    text_ = buffer_;
    return got > 0;
}

bool PgnLineReader::next(PgnLine& line) {
    std::string_view& bytes = line.text;
    int& number = line.number;
    std::uint64_t& offset = line.offset;
    if (in_ && text_.empty() && !eof_) fill();
    for (size_t from = pos_;;) {
        const char* data = text_.data();
        const size_t size = text_.size();
        const void* lf = from < size ? std::memchr(data + from, '\n', size - from) : nullptr;
        const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
        const void* cr = lfAt > from ? std::memchr(data + from, '\r', lfAt - from) : nullptr;
        const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : lfAt;
        // The byte after the line end has to be in the buffer, or a CR LF split between two pieces
        // would count as two line ends.
        if (end < size && (end + 1 < size || eof_)) {
            bytes = text_.substr(pos_, end - pos_);
            size_t after = end + 1;
            // Two different end characters are one line end, two equal ones are two: "e4\r\ne5"
            // has two lines, "e4\n\ne5" three, the middle one empty.
            if (after < size && text_[after] != text_[end] &&
                (text_[after] == '\r' || text_[after] == '\n'))
                ++after;
            number = number_++;
            // offset is where the line starts with any byte-order mark, textOffset where its text
            // starts after it.
            offset = base_ + pos_;
            pos_ = after;
            while (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
            line.textOffset = base_ + static_cast<std::uint64_t>(bytes.data() - text_.data());
            return true;
        }
        if (end >= size && eof_) {
            // A text that ends with a line end has no further empty line.
            if (pos_ >= size) return false;
            bytes = text_.substr(pos_);
            number = number_++;
            offset = base_ + pos_;
            pos_ = size;
            while (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
            line.textOffset = base_ + static_cast<std::uint64_t>(bytes.data() - text_.data());
            return true;
        }
        // The line end, or the byte after it, is in the next piece.
        const size_t scanned = end - pos_;
        if (!fill() && !eof_) return false;
        from = pos_ + scanned;
    }
}

} // namespace zrk
