/*
 * Formats dates through a fixed stack buffer, zero-padding each number, so year 33 prints as 0033.
 */
#include "platform/clock.h"

#include <cstdio>

namespace zrk {

std::string shortDateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

} // namespace zrk
