#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
#include "platform/console_ui.h"
#include "reports/move_statistics.h"

namespace zrk::cli {

// zrk stats FILE: the move statistics of a game as the window shows them once it is opened,
// that is at the last Game move: the totals, then what follows the current move.
static int printStatistics(const std::string& path, std::ostream& out, std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    const MoveStatistics stats = moveStatistics(session.tree);
    const std::string move =
        session.tree.currentNode ? session.tree.currentNode->shortMove : std::string();
    out << overallText(stats.overall) << '\n'
        << afterText(move, session.style().language, stats.after) << '\n';
    return 0;
}

VerbWork statsCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    app.add_option("FILE.zrk", *path, "The game file.")->required();
    return
        [path](std::ostream& out, std::ostream& err) { return printStatistics(*path, out, err); };
}

} // namespace zrk::cli
