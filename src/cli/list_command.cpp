#include <ostream>

#include "cli/commands.h"
#include "cli/pgn_paths.h"
#include "interchange/pgn_file.h"

namespace zrk::cli {

namespace {

// A cell as one field of a TAB-separated line: a TAB inside it becomes a blank.
std::string field(const std::string& cell) {
    std::string text = cell;
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

} // namespace

// zrk list FILE.pgn: the game list of a PGN file, the heading row first, one row per line with
// its three cells (number, line, details) separated by TABs, in UTF-8. The file is read as a
// stream and each row printed as soon as it is complete, so a file of millions of games lists
// in little memory. A file without games says so and exits 1.
int listCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].starts_with("--")) return usageError(err, "list");
    int games = 0;
    const PgnFile::Failure failure = PgnFile::listRows(args[0], [&](const PgnListRow& row) {
        out << field(row.number) << '\t' << field(row.line) << '\t' << field(row.details) << '\n';
        if (row.firstLine > 0) ++games;
    });
    if (reportPgnFailure(failure, args[0], err)) return 1;
    if (games == 0) {
        err << "No games in " << args[0] << '\n';
        return 1;
    }
    return 0;
}

} // namespace zrk::cli
