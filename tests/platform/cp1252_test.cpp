/*
 * Checks text conversion between Windows-1252 and UTF-8 in both directions, the check that tells
 * the two apart, and the day/month/year text of a date.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace zrk {
namespace {

TEST(Cp1252, RoundTripsEveryByte) {
    // Starts at 1, so the zero byte is left out, but 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which
    // Windows-1252 leaves undefined, must survive too.
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsTheProgramsOwnCharacters) {
    EXPECT_EQ(cp1252ToUtf8("\xA0"), "\xC2\xA0");     // hard space
    EXPECT_EQ(cp1252ToUtf8("\xBD"), "\xC2\xBD");     // one half
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(utf8ToCp1252("Espa\xC3\xB1ol"), "Espa\xF1ol");
    EXPECT_EQ(utf8ToCp1252("\xE2\x80\x94"), "\x97"); // em dash
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD"), "?");    // not in the code page
    EXPECT_EQ(utf8ToCp1252("Fran\xE7"
                           "ais"),
              "Fran\xE7"
              "ais"); // already Windows-1252
}

TEST(Cp1252, RecognisesUtf8) {
    EXPECT_TRUE(looksLikeUtf8("Fran\xC3\xA7"
                              "ais"));
    EXPECT_FALSE(looksLikeUtf8("Fran\xE7"
                               "ais"));
    // ASCII reads the same in both encodings, and the expected answer is false.
    EXPECT_FALSE(looksLikeUtf8("plain"));
}

TEST(Clock, ShortDateText) {
    EXPECT_EQ(shortDateText(Date{1996, 3, 7}), "07/03/1996");
}

} // namespace
} // namespace zrk
