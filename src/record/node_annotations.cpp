/*
 * Writes and reads the lines that carry the moves' annotation codes behind the node lines of a
 * game file. anyNodeAnnotated tells a writer whether such lines are needed and appendNagLines
 * produces them; announcesExtensionLines tells a reader to expect them and readNagLines puts the
 * codes into nodes that exist already. No state is kept between calls.
 */
#include "record/node_annotations.h"

#include <charconv>
#include <optional>

namespace zrk {

namespace {

constexpr char kSeparator = '\x1C'; // the field separator of every game file line

// The whole text has to be the number: "12 " and "1x" fail, while "-5" passes, as ids can be
// negative. Out-of-range values fail through ec.
bool readNumber(std::string_view text, long& value) {
    if (text.empty() || text.size() > 12) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool announcesExtensionLines(std::string_view line2) {
    return line2.find(kExtensionLetter) != std::string_view::npos;
}

bool anyNodeAnnotated(const std::vector<GameNode*>& nodes) {
    for (const GameNode* node : nodes)
        if (!node->nags.empty()) return true;
    return false;
}

void appendNagLines(std::string& text, const std::vector<GameNode*>& nodes) {
    for (const GameNode* node : nodes) {
        if (node->nags.empty()) continue;
        text += kNagLineLetter;
        text += kSeparator;
        // Ids past 32767 wrap to negative numbers, 40000 becoming -25536, so nodeById is asked for
        // the id in this signed form.
        text += std::to_string(static_cast<std::int16_t>(node->id));
        text += kSeparator;
        for (size_t i = 0; i < node->nags.size(); ++i) {
            if (i > 0) text += ' ';
            text += std::to_string(node->nags[i]);
        }
        text += "\r\n";
    }
}

// Codes are added to what a node holds already. On false, the nodes of earlier lines keep the
// codes they were given.
bool readNagLines(const std::vector<std::string_view>& lines, size_t first,
                  const std::function<GameNode*(long id)>& nodeById,
                  const CompressionDictionary* dictionary) {
    // Declared outside the loop body because line may be a view into this string.
    std::optional<std::string> expanded;
    for (size_t l = first; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        if (dictionary) {
            if (!(expanded = expandLine(line, *dictionary))) return false;
            line = *expanded;
        }
        if (line.size() < 2 || line[0] != kNagLineLetter || line[1] != kSeparator) continue;
        line.remove_prefix(2);
        const size_t separator = line.find(kSeparator);
        long id = 0;
        if (separator == std::string_view::npos || !readNumber(line.substr(0, separator), id))
            return false;
        GameNode* node = nodeById(id);
        if (!node) return false;
        std::string_view codes = line.substr(separator + 1);
        while (!codes.empty()) {
            const size_t blank = codes.find(' ');
            const std::string_view word = codes.substr(0, blank);
            codes.remove_prefix(blank == std::string_view::npos ? codes.size() : blank + 1);
            // Two blanks in a row give an empty word, which is no damage.
            if (word.empty()) continue;
            long code = 0;
            if (!readNumber(word, code) || code < NagList::kFirstCode || code > NagList::kLastCode)
                return false;
            node->nags.add(static_cast<int>(code));
        }
    }
    return true;
}

} // namespace zrk
