#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

// The code tables of a compressed game file: 12 rows of up to 95 three-character entries. Entry
// j of row k stands in a node line as the two characters code 14 + k, code 32 + j.
struct CompressionDictionary {
    static constexpr int kRows = 12;
    static constexpr int kFirstCode = 14;
    static constexpr int kMaxEntries = 95;
    std::array<std::vector<std::string>, kRows> rows;
};

// Reads one dictionary line: two upper-case hexadecimal digits giving the count n, then n entries
// of exactly three characters. Returns nothing for a bad digit, a count over 95 or a line too
// short for its count.
std::optional<std::vector<std::string>> readDictionaryLine(std::string_view line);

// The dictionary line of a row, as the compression writes it.
std::string dictionaryLineText(const std::vector<std::string>& row);

// Expands the codes of a compressed node line, from code 25 down to 14, so an entry may itself
// hold codes of lower rows. Returns nothing for a code without its index character, an index past
// the row's entries, or an expansion that would not end.
std::optional<std::string> expandLine(std::string_view line,
                                      const CompressionDictionary& dictionary);

} // namespace zrk
