#include "record/game_extensions.h"

#include "record/pgn_tags.h"

namespace zrk {

namespace {

constexpr char kSeparator = '\x1C';

// Text as a field of an extension line: no separator or line end inside it.
void appendText(std::string& out, std::string_view text) {
    for (char c : text) out += c == kSeparator || c == '\r' || c == '\n' ? ' ' : c;
}

// The game comment goes on a line of its own when the header line's field cannot hold it.
bool commentNeedsLine(const GameHeader& header) {
    return withoutTrailingBlanks(header.comment).size() > kMaxGameCommentField;
}

} // namespace

bool hasExtensionLines(const GameHeader& header, const GameTree&) {
    return !header.tags.empty() || commentNeedsLine(header);
}

void writeExtensionLines(std::string& out, const GameHeader& header, const GameTree&) {
    for (const PgnTag& tag : tagsWithHeader(header)) {
        out += 'T';
        out += kSeparator;
        appendText(out, tag.name);
        out += kSeparator;
        appendText(out, tag.value);
        out += "\r\n";
    }
    if (commentNeedsLine(header)) {
        out += 'G';
        out += kSeparator;
        appendText(out, withoutTrailingBlanks(header.comment));
        out += "\r\n";
    }
}

void readExtensionLines(const std::vector<std::string_view>& lines, GameHeader& header, GameTree&) {
    for (std::string_view line : lines) {
        if (line.size() < 2 || line[1] != kSeparator) continue;
        const std::string_view rest = line.substr(2);
        switch (line[0]) {
        case 'T': {
            const size_t separator = rest.find(kSeparator);
            if (separator == std::string_view::npos || separator == 0) break;
            header.tags.push_back(
                {std::string(rest.substr(0, separator)), std::string(rest.substr(separator + 1))});
            break;
        }
        case 'G':
            header.comment = std::string(rest.substr(0, kMaxGameComment));
            break;
        default:
            break;
        }
    }
}

} // namespace zrk
