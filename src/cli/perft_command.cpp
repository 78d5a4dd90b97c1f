#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/position_options.h"
#include "platform/console_ui.h"

namespace zrk::cli {

// zrk perft DEPTH [--fen FEN]: the number of leaf positions of every line of legal moves.
VerbWork perftCommand(CLI::App& app) {
    auto depthText = std::make_shared<std::string>(), fenText = std::make_shared<std::string>();
    app.add_option("DEPTH", *depthText, "The number of half-moves to play, from 0 to 12.")
        ->required()
        ->check(wholeNumber(0, 12, "DEPTH is a number from 0 to 12"));
    CLI::Option* fen = addFenOption(app, *fenText);
    return [=](std::ostream& out, std::ostream& err) {
        std::ostringstream quiet;
        ConsoleUi ui(quiet);
        Session session(ui);
        if (fen->count() > 0 && !applyFen(*fenText, session, err)) return 1;
        const int depth = std::stoi(*depthText);
        out << perft(session.position(), depth) << '\n';
        return 0;
    };
}

} // namespace zrk::cli
