#include <ostream>

#include "cli/commands.h"
#include "interchange/pgn_file.h"
#include "platform/console_ui.h"
#include "platform/cp1252.h"

namespace zrk::cli {

namespace {

// A cell as one field of a TAB-separated line: a TAB inside it becomes a blank.
std::string field(const std::string& cell) {
    std::string text = cp1252ToUtf8(cell);
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

} // namespace

// zrk list FILE.pgn: the game list of a PGN file, the heading row first, one row per line with
// its three cells (number, line, details) separated by TABs, in UTF-8.
int listCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: zrk list FILE.pgn\n";
        return 1;
    }
    ConsoleUi ui(err);
    const PgnFile file = PgnFile::open(args[0], ui);
    if (!ui.messages().empty()) return 1;
    for (const PgnListRow& row : file.rows())
        out << field(row.number) << '\t' << field(row.line) << '\t' << field(row.details) << '\n';
    return 0;
}

} // namespace zrk::cli
