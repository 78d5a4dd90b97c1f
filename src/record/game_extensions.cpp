#include "record/game_extensions.h"

#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/pgn_tags.h"

namespace zrk {

namespace {

constexpr char kSeparator = '\x1C';

// Text as a field of an extension line: no separator or line end inside it.
void appendText(std::string& out, std::string_view text, bool windows1252) {
    const std::string converted = windows1252 ? utf8ToCp1252(text) : std::string(text);
    for (char c : converted) out += c == kSeparator || c == '\r' || c == '\n' ? ' ' : c;
}

// A field of an extension line as the core keeps text: UTF-8; a stray byte of a damaged UTF-8
// file is read as Windows-1252, so no byte is lost.
std::string textOf(std::string_view field, bool utf8) {
    return utf8 && isValidUtf8(field) ? std::string(field) : asUtf8(field);
}

// The game comment goes on a line of its own when the header line's field cannot hold it.
bool commentNeedsLine(const GameHeader& header) {
    return characterCount(withoutTrailingBlanks(header.comment)) > kMaxGameCommentField;
}

} // namespace

bool hasExtensionLines(const GameHeader& header, const GameTree&) {
    return !header.tags.empty() || commentNeedsLine(header);
}

void writeExtensionLines(std::string& out, const GameHeader& header, const GameTree&,
                         bool windows1252) {
    for (const PgnTag& tag : tagsWithHeader(header)) {
        out += 'T';
        out += kSeparator;
        appendText(out, tag.name, windows1252);
        out += kSeparator;
        appendText(out, tag.value, windows1252);
        out += "\r\n";
    }
    if (commentNeedsLine(header)) {
        out += 'G';
        out += kSeparator;
        appendText(out, withoutTrailingBlanks(header.comment), windows1252);
        out += "\r\n";
    }
}

void readExtensionLines(const std::vector<std::string_view>& lines, GameHeader& header, GameTree&,
                        bool utf8) {
    for (std::string_view line : lines) {
        if (line.size() < 2 || line[1] != kSeparator) continue;
        const std::string_view rest = line.substr(2);
        switch (line[0]) {
        case 'T': {
            const size_t separator = rest.find(kSeparator);
            if (separator == std::string_view::npos || separator == 0) break;
            header.tags.push_back({textOf(rest.substr(0, separator), utf8),
                                   textOf(rest.substr(separator + 1), utf8)});
            break;
        }
        case 'G':
            header.comment = cutToCharacters(textOf(rest, utf8), kMaxGameComment);
            break;
        default:
            break;
        }
    }
}

} // namespace zrk
