#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace zrk {

// The file ages of one directory: each game file's name, the date of its last change and its
// age in days, oldest first. Only the time stamps are used.

// Days from 1 January 1980 (day 0) to the date, on the calendar's own leap-year rule, so the
// difference of two dates is right for any years, 1900 and 2100 included.
long dayNumber(const Date& date);

struct AgeRow {
    std::string name; // without its extension
    std::string date; // the short date form
    std::string days; // right-aligned in 5 characters
    long age = 0;     // the same in days, the sort key
};

// The rows of the game files of the directory (a .zrk name in any letter case), in name order;
// nothing when the directory cannot be read. A file changed today has age 0; a file dated
// after today a negative age.
std::optional<std::vector<AgeRow>> listAges(const std::string& directory, const Date& today);

// The row of a file changed on that date.
AgeRow ageRow(const std::string& fileName, const Date& changed, const Date& today);

enum class AgeColumn { Name = 0, Days = 2 };

// By name ascending, or by age with the oldest first. Rows that compare equal keep their order,
// so two files whose names differ only in case (A.zrk and A.ZRK) stay as they are.
void sortAges(std::vector<AgeRow>& rows, AgeColumn column);

// "7 files", "1 file".
std::string fileCountText(long files);

} // namespace zrk
