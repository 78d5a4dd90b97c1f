/*
 * Turns the time stamps of a directory's game files into rows of name, date and age. Each listed
 * name is stamped in local time, both dates become day numbers, and their difference is the age.
 * The numeric age is kept beside its padded text, so sorting compares numbers rather than strings.
 */
#include "reports/file_ages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "record/compression.h"

namespace zrk {

namespace {

// Days since 1 January 1970 of a date on the Gregorian calendar, for any year.
long daysFromCivil(long y, long m, long d) {
    // The year is taken to start in March, which puts a leap day at its very end; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: -1
    // becomes -400 / 400 = -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    // March counts as month 0. For 1 April, (153 * 1 + 2) / 5 + 1 - 1 gives 31, the days of March.
    const long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The last term makes 1 January 1970 day 0: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The local calendar date of a file's last change.
std::optional<Date> changeDate(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code passed in, a file that has vanished yields nothing instead of an
    // exception.
    const auto stamp = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    const auto system = std::chrono::file_clock::to_sys(stamp);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

long dayNumber(const Date& date) {
    return daysFromCivil(date.year, date.month, date.day) - daysFromCivil(1980, 1, 1);
}

AgeRow ageRow(const std::string& fileName, const Date& changed, const Date& today) {
    AgeRow row;
    // Drops the last four characters, so "game.zrk" shows as "game"; a name of four or fewer
    // becomes empty.
    row.name = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
    row.date = shortDateText(changed);
    row.age = dayNumber(today) - dayNumber(changed);
    char days[24];
    std::snprintf(days, sizeof days, "%5ld", row.age);
    row.days = days;
    return row;
}

std::optional<std::vector<AgeRow>> listAges(const std::string& directory, const Date& today) {
    const std::optional<std::vector<std::string>> names = listGameFiles(directory);
    if (!names) return std::nullopt;
    std::vector<AgeRow> rows;
    for (const std::string& name : *names) {
        const std::optional<Date> changed = changeDate(std::filesystem::path(directory) / name);
        if (!changed) continue; // gone since the listing
        rows.push_back(ageRow(name, *changed, today));
    }
    return rows;
}

void sortAges(std::vector<AgeRow>& rows, AgeColumn column) {
    if (column == AgeColumn::Name)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const AgeRow& a, const AgeRow& b) { return a.name < b.name; });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const AgeRow& a, const AgeRow& b) { return a.age > b.age; });
}

std::string fileCountText(long files) {
    return std::to_string(files) + " file" + (files == 1 ? "" : "s");
}

} // namespace zrk
