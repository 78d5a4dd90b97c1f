/*
 * Converts dictionary rows from and to their text lines and replaces the two-character codes of a
 * node line by the entries they stand for. Expansion goes from the highest row down, because an
 * entry may bring in codes of lower rows, which the later passes then resolve. Nothing is kept
 * between calls, and malformed input gives an empty optional rather than a partial result.
 */
#include "record/line_expansion.h"

namespace zrk {

namespace {

// Lower-case letters give -1 like any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Far beyond any real node line; a longer expansion means a dictionary that refers to itself.
constexpr size_t kMaxExpandedLength = 1 << 16;

} // namespace

std::optional<std::vector<std::string>> readDictionaryLine(std::string_view line) {
    if (line.size() < 2) return std::nullopt;
    const int high = hexDigit(line[0]), low = hexDigit(line[1]);
    if (high < 0 || low < 0) return std::nullopt;
    const size_t count = static_cast<size_t>(high * 16 + low);
    // "02abcdef" needs 2 + 3 * 2 = 8 characters and gives "abc" and "def"; anything after them is
    // ignored.
    if (count > CompressionDictionary::kMaxEntries || line.size() < 2 + 3 * count)
        return std::nullopt;
    std::vector<std::string> row;
    row.reserve(count);
    for (size_t j = 0; j < count; ++j) row.emplace_back(line.substr(2 + 3 * j, 3));
    return row;
}

// Entries are joined unchecked, so each must have three characters for the line to read back. 18
// entries start it with "12".
std::string dictionaryLineText(const std::vector<std::string>& row) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text += kHex[(row.size() >> 4) & 15];
    text += kHex[row.size() & 15];
    for (const std::string& entry : row) text += entry;
    return text;
}

std::optional<std::string> expandLine(std::string_view line,
                                      const CompressionDictionary& dictionary) {
    std::string text(line);
    for (int row = CompressionDictionary::kRows - 1; row >= 0; --row) {
        const char code = static_cast<char>(CompressionDictionary::kFirstCode + row);
        const std::vector<std::string>& entries = dictionary.rows[static_cast<size_t>(row)];
        // The search resumes at p, the start of the inserted entry, which can hold no code of this
        // row.
        for (size_t p = text.find(code); p != std::string::npos; p = text.find(code, p)) {
            if (p + 1 >= text.size()) return std::nullopt;
            // A space is entry 0 and "!" entry 1; unsigned char keeps bytes above 127 from turning
            // negative.
            const int j = static_cast<unsigned char>(text[p + 1]) - 32;
            if (j < 0 || static_cast<size_t>(j) >= entries.size()) return std::nullopt;
            const std::string& entry = entries[static_cast<size_t>(j)];
            // An entry may hold codes of lower rows only, or the expansion would never end.
            for (char c : entry)
                if (c >= code &&
                    c < CompressionDictionary::kFirstCode + CompressionDictionary::kRows)
                    return std::nullopt;
            text.replace(p, 2, entry);
            if (text.size() > kMaxExpandedLength) return std::nullopt;
        }
    }
    return text;
}

} // namespace zrk
