#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
#include "correspondence/game_details.h"
#include "platform/console_ui.h"
#include "record/game_file.h"

namespace zrk::cli {

namespace {

// The Game line in English short notation with move numbers: "1. e4 e5 2. Nf3".
std::string gameLineText(const Session& session) {
    std::string text;
    bool whiteMoves = session.tree.whiteStarts || !session.tree.setUpStart;
    int number = 1;
    bool first = true;
    for (const GameNode* node = GameTree::gameChild(session.tree.startNode); node;
         node = GameTree::gameChild(node)) {
        std::string_view move = node->shortMove;
        if (!move.empty() && move[0] == ' ') move.remove_prefix(1);
        if (!first) text += ' ';
        if (whiteMoves)
            text += std::to_string(number) + ". ";
        else if (first)
            text += std::to_string(number) + "... ";
        text += move;
        if (!whiteMoves) ++number;
        whiteMoves = !whiteMoves;
        first = false;
    }
    return text;
}

} // namespace

// zrk check FILE [--rewrite OUT]: loads the game file as the program does and prints what it
// holds; with --rewrite, writes the loaded game to OUT. The file itself is never written, not
// even when it is in the layout from before the short forms were stored.
static int checkGame(const std::string& path, const std::string& rewrite, std::ostream& out,
                     std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    session.setSaveCurrent([] { return true; });
    if (!loadGameFile(session, ui, path, err)) return 1;

    const GameHeader& h = session.header;
    auto line = [&](const char* name, const std::string& value) {
        out << name << ": " << value << '\n';
    };
    out << "nodes: " << GameTree::subtreeSize(session.tree.startNode) << '\n';
    line("white", h.white);
    line("black", h.black);
    line("tournament", h.tournament);
    line("startDate", h.startDate);
    line("adjudicationDate", h.adjudicationDate);
    line("myReference", h.myReference);
    line("comment", h.comment);
    line("result", resultName(h.result));
    line("iPlayed", sideName(h.iPlayed));
    line("excludedFromLibrary", h.excludedFromLibrary ? "true" : "false");
    line("game", gameLineText(session));

    if (!rewrite.empty() && !saveGameFile(session, ui, rewrite, err)) return 1;
    return 0;
}

VerbWork checkCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>(), rewrite = std::make_shared<std::string>();
    app.add_option("FILE", *path, "The game file to load.")->required();
    app.add_option("--rewrite", *rewrite, "Writes the loaded game to OUT, as the program saves it.")
        ->type_name("OUT")
        ->default_str("nothing is written");
    return
        [=](std::ostream& out, std::ostream& err) { return checkGame(*path, *rewrite, out, err); };
}

} // namespace zrk::cli
