#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "platform/console_ui.h"
#include "record/game_file.h"
#include "record/merge.h"

namespace zrk::cli {

// zrk merge A.zrk B.zrk --into OUT.zrk: the game of A with every move of B that it lacks added
// as Variations, written to OUT, with A's details. B's comments on moves both hold join A's where
// there is room; those that found none are counted. A and B are only read.
int mergeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string into;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--into" && i + 1 < args.size()) {
            into = args[++i];
        } else if (!a.starts_with("--") && files.size() < 2) {
            files.push_back(a);
        } else {
            err << "zrk: unexpected argument '" << a << "'\n";
            return 1;
        }
    }
    if (files.size() != 2 || into.empty()) {
        err << "zrk: merge needs two game files and --into OUT\n";
        return 1;
    }
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, files[0], err)) return 1;
    const MergeOutcome outcome = mergeGameFile(session, files[1], false);
    if (!outcome.merged) {
        if (outcome.message.empty())
            err << "zrk: cannot read the game file '" << files[1] << "'\n";
        else
            err << "zrk: " << outcome.message << '\n';
        return 1;
    }
    if (!saveGameFile(session, ui, into, err)) return 1;
    out << "added\t" << outcome.added << '\n';
    if (outcome.commentsNotTaken > 0)
        out << "comments not taken\t" << outcome.commentsNotTaken << '\n';
    out << "written\t" << into << '\n';
    return 0;
}

} // namespace zrk::cli
