#include "platform/typed_text.h"

#include <gtest/gtest.h>

namespace zrk {
namespace {

TEST(TypedText, ControlCharactersBecomeBlanks) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> rows[] = {
        {"good move", "good move"},
        {"line one\r\nline two\fpage", "line one  line two page"}, // the comment box's rule
        {"a\034b", "a b"},                                         // the field separator
        {"tab\there", "tab here"},
        {"nul\0inside"s, "nul inside"},
        {"\x01\x1F", "  "},
        {"caf\xE9 \xBD\xA0\x7F", "caf\xE9 \xBD\xA0\x7F"}, // 1252 letters, hard space, DEL stay
        {"", ""},
    };
    for (const auto& [typed, stored] : rows) EXPECT_EQ(blankControlCharacters(typed), stored);
}

} // namespace
} // namespace zrk
