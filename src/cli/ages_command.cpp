#include <ostream>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "platform/clock.h"
#include "reports/file_ages.h"

#include <ctime>

namespace zrk::cli {

namespace {

Date localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

// zrk ages [DIR]: the game files of DIR (the current directory when not given), oldest first: the
// name without its extension, the date of the last change and the age in days, separated by
// TABs. The count goes to standard error.
static int listFileAges(const std::string& directory, std::ostream& out, std::ostream& err) {
    std::optional<std::vector<AgeRow>> rows = listAges(directory, localToday());
    if (!rows) {
        err << "zrk: cannot read the directory '" << directory << "'\n";
        return 1;
    }
    sortAges(*rows, AgeColumn::Days);
    for (const AgeRow& row : *rows) out << row.name << '\t' << row.date << '\t' << row.age << '\n';
    err << fileCountText(static_cast<long>(rows->size())) << '\n';
    return 0;
}

VerbWork agesCommand(CLI::App& app) {
    auto directory = std::make_shared<std::string>(".");
    app.add_option("DIR", *directory, "The directory whose game files are listed.")
        ->default_str("the current directory");
    return [directory](std::ostream& out, std::ostream& err) {
        return listFileAges(*directory, out, err);
    };
}

} // namespace zrk::cli
