#include <charconv>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/position_options.h"
#include "platform/console_ui.h"

namespace zrk::cli {

// zrk perft DEPTH [--fen FEN]: the number of leaf positions of every line of legal moves.
int perftCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    Arguments args = arguments;
    std::ostringstream quiet;
    ConsoleUi ui(quiet);
    Session session(ui);
    if (!applyFenOption(args, session, err)) return 1;
    int depth = -1;
    if (args.size() == 1) {
        const std::string& text = args[0];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), depth);
        if (ec != std::errc() || end != text.data() + text.size()) depth = -1;
    }
    if (depth < 0 || depth > 12) {
        err << "usage: zrk perft DEPTH [--fen FEN]   (DEPTH from 0 to 12)\n";
        return 1;
    }
    out << perft(session.position, depth) << '\n';
    return 0;
}

} // namespace zrk::cli
