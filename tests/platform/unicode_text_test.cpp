/*
 * Checks UTF-8 text handled by whole characters: counting, cutting to a length, lower case, and
 * the change to and from Windows-1252. Expected texts are spelt as bytes, so a character split in
 * the middle or a wrong lead byte shows up. Bytes that are not valid UTF-8 appear among the inputs
 * on purpose, since such text must pass through without loss.
 */
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace zrk {
namespace {

TEST(UnicodeText, CountsAndCutsWholeCharacters) {
    struct Case {
        const char* text;
        size_t count;
        size_t maximum;
        const char* cut;
    };
    // Limits count characters, not bytes: the second row has 6 characters in 8 bytes, and cutting
    // to 4 keeps 5 bytes.
    const Case cases[] = {
        {"plain", 5, 3, "pla"},
        {"Dvo\xC5\x99\xC3\xA1k", 6, 4, "Dvo\xC5\x99"},              // Dvořák
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA", 4, 2, "\xC5\x81\xC3\xB3"}, // Łódź
        {"\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2", 6, 3, "\xD0\x9A\xD0\xB0\xD1\x80"},
        {"\xE6\x9D\x8E", 1, 0, ""}, // 李
        {"a\xF0\x9F\x98\x80"
         "b",
         3, 2, "a\xF0\x9F\x98\x80"},   // a, an emoji, b
        {"caf\xE9!", 5, 4, "caf\xE9"}, // a byte outside UTF-8 is one character
        {"", 0, 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.text;
        EXPECT_EQ(cutToCharacters(c.text, c.maximum), c.cut) << c.text;
        // A limit equal to the length must cut nothing.
        EXPECT_EQ(cutToCharacters(c.text, c.count), c.text) << c.text;
    }
}

TEST(UnicodeText, LowerCaseOfTheLatinGreekAndCyrillicLetters) {
    EXPECT_EQ(lowerCaseText("SMITH \xC3\x89T\xC3\x89"), "smith \xC3\xA9t\xC3\xA9"); // ÉTÉ
    // The plain D is written \x44 because a hex escape takes in every hex digit after it, so a D
    // after \x93 would join that escape.
    EXPECT_EQ(lowerCaseText("\xC5\x81\xC3\x93\x44\xC5\xB9"),
              "\xC5\x82\xC3\xB3\x64\xC5\xBA");                                // ŁÓDŹ
    EXPECT_EQ(lowerCaseText("DVO\xC5\x98\xC3\x81K"), "dvo\xC5\x99\xC3\xA1k"); // DVOŘÁK
    // The lead byte can change as well: D0 A0 becomes D1 80.
    EXPECT_EQ(lowerCaseText("\xD0\x9A\xD0\x90\xD0\xA0\xD0\x9F\xD0\x9E\xD0\x92"),
              "\xD0\xBA\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2");    // КАРПОВ
    EXPECT_EQ(lowerCaseText("\xD0\x81"), "\xD1\x91");                 // Ё
    EXPECT_EQ(lowerCaseText("\xCE\x91\xCE\xA9"), "\xCE\xB1\xCF\x89"); // ΑΩ
    // The lower case lies far from the capital, U+0178 to U+00FF.
    EXPECT_EQ(lowerCaseText("\xC5\xB8"), "\xC3\xBF");                 // Ÿ
    // No case: the multiplication sign, the sharp s, a Chinese character, a stray byte.
    EXPECT_EQ(lowerCaseText("\xC3\x97\xC3\x9F\xE6\x9D\x8E\xE9"),
              "\xC3\x97\xC3\x9F\xE6\x9D\x8E\xE9");
}

TEST(UnicodeText, Windows1252AtTheFilesBoundary) {
    size_t replaced = 0;
    // One unmappable character of two bytes gives one question mark and counts once.
    EXPECT_EQ(utf8ToCp1252("Dvo\xC5\x99\xC3\xA1k \xE2\x80\x93 \xE2\x82\xAC", replaced),
              "Dvo?\xE1k \x96 \x80");
    EXPECT_EQ(replaced, 1u);
    EXPECT_TRUE(fitsCp1252("J\xC3\xBCrgen \xE2\x80\x93 \xE2\x82\xAC"));
    EXPECT_FALSE(fitsCp1252("\xE6\x9D\x8E"));
    // Mixed input: the lone E9 is converted, the valid pair C3 A9 is kept.
    EXPECT_EQ(asUtf8("caf\xE9 \xC3\xA9"), "caf\xC3\xA9 \xC3\xA9");

    bool utf8 = false;
    EXPECT_EQ(textOfFile("J\xC3\xBCrgen", utf8), "J\xC3\xBCrgen");
    EXPECT_TRUE(utf8);
    EXPECT_EQ(textOfFile("J\xFCrgen", utf8), "J\xC3\xBCrgen");
    EXPECT_FALSE(utf8);
    EXPECT_EQ(textOfFile("plain", utf8), "plain");
    EXPECT_FALSE(utf8);
}

} // namespace
} // namespace zrk
