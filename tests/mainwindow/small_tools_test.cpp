/*
 * Runs date stepping and the estimate of remaining moves through tables of cases, one loop per
 * table. Rows share no state, and a failed EXPECT names its row and lets the rest run.
 */
#include <gtest/gtest.h>

#include "mainwindow/calendar_month.h"
#include "mainwindow/room_estimate.h"
#include "record/game_tree.h"

namespace zrk {
namespace {

// A day the target month lacks becomes its last day: 29 February 2004 moved to 1900, not a leap
// year, gives the 28th. Stepping past either end of the bar leaves the date unchanged.
TEST(CalendarMonth, StepsTabsAndTheYearBar) {
    struct Case {
        const char* what;
        CalendarMonth from;
        // A plain function pointer, so a lambda used here must capture nothing.
        CalendarMonth (*step)(CalendarMonth);
        CalendarMonth to;
        const char* text;
    } cases[] = {
        {"down arrow on December", {1999, 12, 15}, nextMonth, {2000, 1, 15}, "Jan 2000"},
        {"up arrow on January", {2000, 1, 15}, previousMonth, {1999, 12, 15}, "Dec 1999"},
        {"down arrow mid-year", {1998, 2, 1}, nextMonth, {1998, 3, 1}, "Mar 1998"},
        {"31 March one month on", {2001, 3, 31}, nextMonth, {2001, 4, 30}, "Apr 2001"},
        {"31 March into a leap February", {2000, 3, 31}, previousMonth, {2000, 2, 29}, "Feb 2000"},
        {"the bar's last month", {2099, 12, 1}, nextMonth, {2099, 12, 1}, "Dec 2099"},
        {"the bar's first month", {1850, 1, 1}, previousMonth, {1850, 1, 1}, "Jan 1850"},
        {"tab 6",
         {2005, 1, 31},
         [](CalendarMonth d) { return withMonth(d, 6); },
         {2005, 6, 30},
         "Jun 2005"},
        {"year bar to 1900",
         {2004, 2, 29},
         [](CalendarMonth d) { return withYear(d, 1900); },
         {1900, 2, 28},
         "Feb 1900"},
    };
    for (const Case& c : cases) {
        const CalendarMonth to = c.step(c.from);
        EXPECT_EQ(to, c.to) << c.what;
        EXPECT_EQ(currentDateText(to), c.text) << c.what;
    }
}

// The smaller bound wins: 50 * 217 + 216 bytes is one short of 51 records, giving 50, while last
// id 32700 leaves 67 ids up to 32767.
TEST(RoomEstimate, MemoryAndTheIdLimitBothBound) {
    struct Case {
        const char* what;
        // Empty means the ids alone set the room.
        std::optional<std::uint64_t> freeBytes;
        std::int64_t lastId;
        std::int64_t room;
    } cases[] = {
        {"50 nodes and a bit", 50 * 217 + 216, 10, 50},
        {"memory beyond 32 bits", 6'000'000'000'000ull, 0, kMaxNodeId},
        {"ids run out first", 217ull * 1'000'000, 32700, 67},
        {"no id left", 217ull * 1'000'000, kMaxNodeId, 0},
        {"memory not measured", std::nullopt, 32000, 767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roomForMoves(c.freeBytes, 217, c.lastId), c.room) << c.what;
    }
    EXPECT_EQ(roomText(50), "Room for about 50 more moves");
    // Only a lower bound, as the size of GameNode varies by platform.
    EXPECT_GE(nodeRecordBytes(), sizeof(GameNode));
}

} // namespace
} // namespace zrk
