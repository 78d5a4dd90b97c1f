#include <gtest/gtest.h>

#include "record/game_file_fixture.h"

namespace zrk {
namespace {

using testing::GameFileFixture;

// The third line of a file: the line of the only move below the start node.
std::string moveLine(const std::string& text) {
    size_t start = 0;
    for (int i = 0; i < 2; ++i) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) + 2 - start);
}

// Numbers of every length and sign the file holds, and texts that need mending at the start, in
// the middle and at the end, short and long.
TEST_F(GameFileFixture, WriterNumbersAndTexts) {
    struct Row {
        NodeId id;
        std::int16_t days;
        std::string comment;
        std::string idText; // as stored: a signed 16-bit value
        std::string daysText;
        std::string stored;
    };
    const std::string longText = "a comment long enough to be copied in wide steps";
    const Row rows[] = {
        {2, -1, "", "2", "-1", ""},
        {9, 0, "a", "9", "0", "a"},
        {10, 9, " x  ", "10", "9", " x"},
        {99, 10, "\r\n", "99", "10", " "},
        {100, 99, "   ", "100", "99", " "},
        {999, 100, "\nfirst", "999", "100", " first"},
        {1000, 999, longText + "\x1C" + longText, "1000", "999", longText + " " + longText},
        {9999, 1000, longText + "\r\n", "9999", "1000", longText},
        {10000, 9999, longText + "\r\n" + longText + " \x1C", "10000", "9999",
         longText + "  " + longText},
        {32767, 10000, "x\x1C", "32767", "10000", "x"},
        {32768, 32767, "", "-32768", "32767", ""},
        {40000, -32768, "", "-25536", "-32768", ""},
        {65535, -10, "", "-1", "-10", ""},
    };
    GameNode* e4 = play(" e2-e4");
    for (const Row& row : rows) {
        e4->id = row.id;
        e4->daysTaken = row.days;
        e4->comment = row.comment;
        EXPECT_EQ(moveLine(gameFileText(session)),
                  line({row.idText, "1", "0", row.idText, "T", "", "", row.stored, " e2-e4", " e4",
                        row.daysText}))
            << row.idText;
    }
}

} // namespace
} // namespace zrk
