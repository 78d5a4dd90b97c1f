#include <ostream>

#include "cli/commands.h"
#include "cli/pgn_paths.h"
#include "cli/verb_options.h"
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
static int listGames(const std::string& path, std::ostream& out, std::ostream& err) {
    int games = 0;
    const PgnFile::Failure failure = PgnFile::listRows(path, [&](const PgnListRow& row) {
        out << field(row.number) << '\t' << field(row.line) << '\t' << field(row.details) << '\n';
        if (row.firstLine > 0) ++games;
    });
    if (reportPgnFailure(failure, path, err)) return 1;
    if (games == 0) {
        err << "No games in " << path << '\n';
        return 1;
    }
    return 0;
}

VerbWork listCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    app.add_option("FILE.pgn", *path, "The PGN file to list.")->required();
    return [path](std::ostream& out, std::ostream& err) { return listGames(*path, out, err); };
}

} // namespace zrk::cli
