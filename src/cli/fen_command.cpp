#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/position_options.h"
#include "interchange/position_text.h"
#include "platform/console_ui.h"

namespace zrk::cli {

// zrk fen FILE.zrk [--node ID]: the FEN text of the position at the end of the Game line, or at
// the move with that id.
static int printFen(const std::string& path, std::optional<NodeId> node, std::ostream& out,
                    std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    if (node && !session.findById(*node)) return 1;
    out << fenText(session) << '\n';
    return 0;
}

VerbWork fenCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>(), nodeText = std::make_shared<std::string>();
    app.add_option("FILE.zrk", *path, "The game file.")->required();
    CLI::Option* node = addNodeOption(app, *nodeText);
    return [=](std::ostream& out, std::ostream& err) {
        return printFen(*path, nodeIdOf(*node, *nodeText), out, err);
    };
}

} // namespace zrk::cli
