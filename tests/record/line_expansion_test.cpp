#include "record/line_expansion.h"

#include <gtest/gtest.h>

namespace zrk {
namespace {

std::string code(int row, int entry) {
    return std::string{static_cast<char>(14 + row), static_cast<char>(32 + entry)};
}

TEST(LineExpansion, ExpandsHigherRowsFirst) {
    CompressionDictionary d;
    d.rows[0] = {"abc", "-e4"};
    d.rows[3] = {"x" + code(0, 1)}; // an entry of row 3 holds a code of row 0
    const auto expanded = expandLine("1" + code(3, 0) + "|" + code(0, 0), d);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(*expanded, "1x-e4|abc");
    EXPECT_EQ(expandLine("plain text", d), "plain text");
}

TEST(LineExpansion, RefusesBadCodes) {
    CompressionDictionary d;
    d.rows[0] = {"abc"};
    EXPECT_FALSE(expandLine("a" + code(0, 1), d));            // index past the row
    EXPECT_FALSE(expandLine(std::string("a") + char(14), d)); // code without index
    d.rows[1] = {code(1, 0) + "z"};                           // an entry that holds itself
    EXPECT_FALSE(expandLine(code(1, 0), d));
}

TEST(LineExpansion, DictionaryLines) {
    const std::vector<std::string> row = {"abc", "def"};
    EXPECT_EQ(dictionaryLineText(row), "02abcdef");
    EXPECT_EQ(readDictionaryLine("02abcdef"), row);
    EXPECT_EQ(readDictionaryLine("00"), std::vector<std::string>{});
    EXPECT_FALSE(readDictionaryLine("0x"));
    EXPECT_FALSE(readDictionaryLine("02abcde")); // short
    EXPECT_FALSE(readDictionaryLine("60"));      // 96 entries
    EXPECT_FALSE(readDictionaryLine("0a"));      // lower-case digit
}

} // namespace
} // namespace zrk
