#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "platform/console_ui.h"
#include "reports/move_statistics.h"

namespace zrk::cli {

// zrk stats FILE: the move statistics of a game as the window shows them once it is opened,
// that is at the last Game move: the totals, then what follows the current move.
int statsCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: zrk stats FILE\n";
        return 1;
    }
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, args[0], err)) return 1;
    const MoveStatistics stats = moveStatistics(session.tree);
    const std::string move =
        session.tree.currentNode ? session.tree.currentNode->shortMove : std::string();
    out << overallText(stats.overall) << '\n'
        << afterText(move, session.style.language, stats.after) << '\n';
    return 0;
}

} // namespace zrk::cli
