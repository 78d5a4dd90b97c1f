#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

class Session;

// The user's results over the collection: one row per folder that holds game files, an empty
// row, then the total row. Only the header line of each game file is read.

// Counts of one folder or of the whole collection. Every game file counts as a game; the
// others split the games by what the header says of the user's part. Wide enough for any
// collection.
struct ResultCounts {
    long games = 0;
    long wins = 0;
    long draws = 0;
    long losses = 0;
    long inProgress = 0;
    long notMine = 0;

    ResultCounts& operator+=(const ResultCounts& other);
};

// What one header line says of the user's game.
enum class HeaderVerdict { NotMine, InProgress, Draw, Win, Loss };

// The result letter and the side letter after the seventh field separator: "-" as the side, or
// no seventh separator, is not the user's game; "U" is in progress; "D" a draw; the user's own
// side letter in capitals a win; anything else a loss.
HeaderVerdict headerVerdict(std::string_view headerLine);

// " +3, =2, -1, (66.7%); ?4, &5": the score is left out when no game was decided.
std::string resultCountsText(const ResultCounts& counts);

inline constexpr const char* kResultsLegend =
    "+wins, =draws, - losses, ?in-progress, &&not-my-games";
inline constexpr const char* kInProgressTitle = "Unknown result games ...";

using ResultsRow = std::array<std::string, 2>;

struct ResultsReport {
    // Folder rows, then an empty row and the "Total" row.
    std::vector<ResultsRow> rows;
    // The full paths of the games in progress, in walk order.
    std::vector<std::string> inProgress;
    ResultCounts total;
};

// Walks the game files below the directory. A folder row is written when the walk leaves a folder
// that held at least one game; a file that cannot be read is skipped. The session's fileName is
// the one the walk was started with afterwards, whatever happened; the current directory is
// never changed. onRow runs whenever a folder row was added, so a window can show the rows as
// they come.
ResultsReport collectResults(Session& session, const std::string& directory,
                             const std::function<void(const ResultsReport&)>& onRow = {});

// The report as the clipboard gets it: column 0, TAB, column 1, a line per row.
std::vector<std::string> resultsLines(const ResultsReport& report);

} // namespace zrk
