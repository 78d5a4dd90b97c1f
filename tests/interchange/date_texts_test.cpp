/*
 * Checks the two date forms against a clock fixed on a chosen day, then the text of the days each
 * side has used. The first test runs both forms with the same clock and offset; the second plays
 * moves through the fixture, writes day counts straight into the nodes and reads the totals from
 * the tree.
 */
#include "interchange/date_texts.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "platform/fixed_clock.h"

namespace zrk {
namespace {

TEST(DateTexts, PgnAndDayMonthForms) {
    struct Row {
        Date today;
        int offset;
        const char* pgn;
        const char* dayMonth;
    };
    // The offset counts days back from today: 1 on 1 March 2000 gives 29 February, while -1 on 31
    // July gives 1 August.
    const Row rows[] = {
        {{1999, 1, 5}, 0, "1999.01.05", "5 Jan 99"},
        {{1999, 1, 5}, -1, "1999.01.06", "6 Jan 99"},
        {{2000, 1, 1}, 1, "1999.12.31", "31 Dec 99"},
        {{2000, 3, 1}, 1, "2000.02.29", "29 Feb 00"},
        {{1900, 3, 1}, 1, "1900.02.28", "28 Feb 00"},
        {{2024, 6, 21}, 0, "2024.06.21", "21 Jne 24"},
        {{2024, 7, 31}, -1, "2024.08.01", "1 Aug 24"},
        {{2024, 7, 9}, 0, "2024.07.09", "9 Jly 24"},
    };
    for (const Row& row : rows) {
        const zrk::testing::FixedClock clock(row.today);
        EXPECT_EQ(pgnDate(clock, row.offset), row.pgn);
        EXPECT_EQ(dayMonthDate(clock, row.offset), row.dayMonth);
    }
    // The date buttons keep the day and month: a single-digit day leaves a blank at the end.
    EXPECT_EQ(dayMonthDate(zrk::testing::FixedClock({1999, 1, 5})).substr(0, 6), "5 Jan ");
    EXPECT_EQ(dayMonthDate(zrk::testing::FixedClock({1999, 12, 21})).substr(0, 6), "21 Dec");
}

struct DaysTotalTest : testing::ExportFixture {};

TEST_F(DaysTotalTest, SumsOnlyRecordedDays) {
    EXPECT_EQ(daysTotalText(session.tree), "Total: White = 0, Black = 0");
    playAll({"e4", "e5", "Nf3", "Nc6"});
    // White's 3 and 4 make 7; Black's -1 means nothing recorded, which leaves 2. The loop needs
    // one entry for each move played.
    const int days[] = {3, -1, 4, 2};
    int i = 0;
    for (GameNode* n = GameTree::gameChild(start()); n; n = GameTree::gameChild(n))
        n->daysTaken = static_cast<std::int16_t>(days[i++]);
    EXPECT_EQ(daysTotalText(session.tree), "Total: White = 7, Black = 2");
}

} // namespace
} // namespace zrk
