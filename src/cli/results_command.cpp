#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "cli/walk_progress.h"
#include "record/session.h"
#include "reports/results_report.h"

namespace zrk::cli {

// zrk results: the user's results over the game files below the current directory, as the
// results window shows them: a line per folder (its path, a TAB, the counts), an empty row, the
// total row; then the games in progress under their title, one path a line.
static int printResults(std::ostream& out, std::ostream& err) {
    WalkProgressUi ui(err);
    Session session(ui);
    std::error_code ec;
    const ResultsReport report =
        collectResults(session, std::filesystem::current_path(ec).string());
    for (const std::string& line : resultsLines(report)) out << line << '\n';
    out << kInProgressTitle << '\n';
    for (const std::string& path : report.inProgress) out << path << '\n';
    return 0;
}

VerbWork resultsCommand(CLI::App&) {
    return printResults;
}

} // namespace zrk::cli
