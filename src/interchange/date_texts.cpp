/*
 * Formats the dates written for a move and the text of the day totals. Both date functions take
 * today from the clock and shift it through daysBefore, which goes to a day count and back, so
 * dayNumber and fromDayNumber must stay exact inverses.
 */
#include "interchange/date_texts.h"

#include <cstdio>

#include "interchange/game_text.h"

namespace zrk {

namespace {

// Days since 1 March of year 0 of the proleptic Gregorian calendar and back; the year starts in
// March so that the leap day falls at its end.
long dayNumber(const Date& d) {
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1
    // and yearOfEra 399, never a negative remainder.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9;
    // Five months from March have 153 days; the formula gives April offset 31 and May 61.
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long>(era) * 146097 + dayOfEra;
}

Date fromDayNumber(long n) {
    const long era = (n >= 0 ? n : n - 146096) / 146097;
    const int dayOfEra = static_cast<int>(n - era * 146097);
    // Takes out the leap days before dividing: day 1460, a 29 February, becomes 1459 / 365 = 3,
    // where 1460 / 365 would wrongly start year 4.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthFromMarch = (5 * dayOfYear + 2) / 153;
    Date d;
    d.day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    d.month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    d.year = static_cast<int>(yearOfEra + era * 400) + (d.month <= 2 ? 1 : 0);
    return d;
}

} // namespace

Date daysBefore(const Date& date, int days) {
    return fromDayNumber(dayNumber(date) - days);
}

std::string pgnDate(const Clock& clock, int dayOffset) {
    const Date d = daysBefore(clock.today(), dayOffset);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d.%02d", d.year, d.month, d.day);
    return text;
}

std::string dayMonthDate(const Clock& clock, int dayOffset) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jne",
                                              "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Date d = daysBefore(clock.today(), dayOffset);
    char year[16];
    // Padding to four digits guarantees that the two characters taken below exist.
    std::snprintf(year, sizeof year, "%04d", d.year);
    return std::to_string(d.day) + " " + kMonths[(d.month - 1) % 12] + " " +
           std::string(year).substr(2, 2);
}

// Without any days taken the text still appears, with 0 for both sides.
std::string daysTotalText(const GameTree& tree) {
    const DayTotals totals = totalDays(tree);
    return "Total: White = " + std::to_string(totals.white) +
           ", Black = " + std::to_string(totals.black);
}

} // namespace zrk
