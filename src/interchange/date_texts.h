#pragma once

#include <string>

#include "platform/clock.h"
#include "record/game_tree.h"

namespace zrk {

// The dates the program writes for a move, for today minus dayOffset days (1 yesterday, -1
// tomorrow).

// The PGN form, "1999.01.05".
std::string pgnDate(const Clock& clock, int dayOffset = 0);

// Day, month abbreviation and two-digit year, "5 Jan 99". June and July are "Jne" and "Jly".
// The date buttons use its first 6 characters, the day and month.
std::string dayMonthDate(const Clock& clock, int dayOffset = 0);

// "Total: White = 15, Black = 7": the days taken along the Game line, as totalDays adds them.
std::string daysTotalText(const GameTree& tree);

// The date the given number of days earlier (later for a negative number).
Date daysBefore(const Date& date, int days);

} // namespace zrk
