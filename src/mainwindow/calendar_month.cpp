/*
 * Moves a calendar date by month or year while keeping it a real date within the calendar's range.
 * Each change goes through settled, which has the last word on the day, and returns a new value. A
 * day cut short is not remembered: 31 January 2023 one month on is 28 February, and one month back
 * from there is 28 January.
 */
#include "mainwindow/calendar_month.h"

#include <algorithm>
#include <cstdio>

namespace zrk {

namespace {

// A year out of range also moves the month to the nearest end of the range. The day is clamped
// last because its limit depends on the final year and month.
CalendarMonth settled(int year, int month, int day) {
    if (year < kFirstCalendarYear) year = kFirstCalendarYear, month = 1;
    if (year > kLastCalendarYear) year = kLastCalendarYear, month = 12;
    return {year, month, std::clamp(day, 1, daysInMonth(year, month))};
}

} // namespace

// Century years are leap years only when divisible by 400: 2000 is, 1900 is not. A month outside
// 1..12 is clamped, which keeps the index inside the table.
int daysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[std::clamp(month, 1, 12) - 1];
}

CalendarMonth nextMonth(CalendarMonth date) {
    if (date.year == kLastCalendarYear && date.month == 12) return date;
    return date.month == 12 ? settled(date.year + 1, 1, date.day)
                            : settled(date.year, date.month + 1, date.day);
}

CalendarMonth previousMonth(CalendarMonth date) {
    if (date.year == kFirstCalendarYear && date.month == 1) return date;
    return date.month == 1 ? settled(date.year - 1, 12, date.day)
                           : settled(date.year, date.month - 1, date.day);
}

CalendarMonth withMonth(CalendarMonth date, int month) {
    return settled(date.year, std::clamp(month, 1, 12), date.day);
}

CalendarMonth withYear(CalendarMonth date, int year) {
    // Clamping the year first keeps the month: March with the year 1700 becomes March 1850, where
    // settled alone would make it January.
    return settled(std::clamp(year, kFirstCalendarYear, kLastCalendarYear), date.month, date.day);
}

const char* monthAbbreviation(int month) {
    static const char* const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names[std::clamp(month, 1, 12) - 1];
}

std::string currentDateText(const CalendarMonth& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %04d", monthAbbreviation(date.month), date.year);
    return text;
}

} // namespace zrk
