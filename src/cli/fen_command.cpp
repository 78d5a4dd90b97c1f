#include <charconv>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "interchange/position_text.h"
#include "platform/console_ui.h"

namespace zrk::cli {

// zrk fen FILE.zrk [--node ID]: the FEN text of the position at the end of the Game line, or at
// the move with that id.
int fenCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string path;
    std::optional<NodeId> node;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--node" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            NodeId id = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
            if (ec != std::errc() || end != v.data() + v.size()) {
                err << "zrk: --node takes a move id\n";
                return 1;
            }
            node = id;
        } else if (path.empty() && !a.starts_with("--")) {
            path = a;
        } else {
            err << "zrk: unexpected argument '" << a << "'\n";
            return 1;
        }
    }
    if (path.empty()) {
        err << "zrk: no game file given\n";
        return 1;
    }
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    if (node && !session.findById(*node)) return 1;
    out << fenText(session) << '\n';
    return 0;
}

} // namespace zrk::cli
