#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
#include "platform/console_ui.h"
#include "record/game_file.h"
#include "record/merge.h"

namespace zrk::cli {

// zrk merge A.zrk B.zrk --into OUT.zrk: the game of A with every move of B that it lacks added
// as Variations, written to OUT, with A's details. B's comments on moves both hold join A's where
// there is room; those that found none are counted. A and B are only read.
static int mergeGames(const std::vector<std::string>& files, const std::string& into,
                      std::ostream& out, std::ostream& err) {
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

VerbWork mergeCommand(CLI::App& app) {
    auto files = std::make_shared<std::vector<std::string>>(2);
    auto into = std::make_shared<std::string>();
    app.add_option("A.zrk", (*files)[0], "The game file whose game and details are kept.")
        ->required();
    app.add_option("B.zrk", (*files)[1],
                   "The game file whose moves that A lacks are added. A and B are only read.")
        ->required();
    app.add_option("--into", *into, "The game file the merged game is written to.")
        ->type_name("OUT.zrk")
        ->required();
    return
        [=](std::ostream& out, std::ostream& err) { return mergeGames(*files, *into, out, err); };
}

} // namespace zrk::cli
