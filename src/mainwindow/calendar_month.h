#pragma once

#include <string>

namespace zrk {

// The years the calendar's year bar reaches.
inline constexpr int kFirstCalendarYear = 1850;
inline constexpr int kLastCalendarYear = 2099;

// The date the calendar panel shows: its month and year, and the day picked in the month. Every
// change keeps the day inside the new month (31 March one month on is 30 April) and the year
// inside the bar's range, so stepping past December 2099 or before January 1850 stays put.
struct CalendarMonth {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;
    bool operator==(const CalendarMonth&) const = default;
};

int daysInMonth(int year, int month);

// The down arrow of the month stepper: the month after, January of the next year after December.
CalendarMonth nextMonth(CalendarMonth date);
// The up arrow: the month before, December of the year before after January.
CalendarMonth previousMonth(CalendarMonth date);
// A month tab (1 = January) or the year bar.
CalendarMonth withMonth(CalendarMonth date, int month);
CalendarMonth withYear(CalendarMonth date, int year);

// "Jan ", ..., "Dec " and the year in four digits: "Mar 1998".
std::string currentDateText(const CalendarMonth& date);

// The three-letter names of the month tabs, January first.
const char* monthAbbreviation(int month);

} // namespace zrk
