#pragma once

#include <string>

namespace zrk {

struct Date {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    bool operator==(const Date&) const = default;
};

// Today's date, behind a port so that tests can fix the day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

// The short date form of the program: day/month/year with two-digit day and month and a
// four-digit year, for example 07/03/1996.
std::string shortDateText(const Date& date);

} // namespace zrk
