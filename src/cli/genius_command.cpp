#include <ctime>
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
#include "interchange/genius_file.h"
#include "platform/clock.h"
#include "platform/console_ui.h"
#include "record/game_file.h"

namespace zrk::cli {

namespace {

struct GeniusRequest {
    std::string gamPath, folder, zrkPath, outPath;
};

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The Game line of the .gam file into a new game file named after it (open.gam gives open.zrk)
// in DIR, the current directory when none is given. An existing file of that name is left alone.
int importVerb(const GeniusRequest& request, std::ostream& out, std::ostream& err) {
    const std::string &gamPath = request.gamPath, &folder = request.folder;
    const std::filesystem::path target =
        (folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder)) /
        std::filesystem::path(gamPath).stem().concat(".zrk");
    const std::string shown = target.lexically_normal().string();
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        err << "zrk: " << shown << " exists already\n";
        return 1;
    }

    ConsoleUi ui(err);
    Session session(ui);
    session.settings.makeBakBackups = false;
    // The header of a new game: today's start date, out of the library.
    session.header.startDate = shortDateText(today());
    session.header.excludedFromLibrary = true;
    GeniusFiles genius;
    const GeniusReadResult read = importGenius(session, genius, gamPath);
    if (!read.complete) {
        err << "zrk: cannot read the Genius file '" << gamPath << "'\n";
        return 1;
    }
    if (saveGame(session, target.string()) != SaveOutcome::Saved) {
        err << "zrk: cannot write " << shown << '\n';
        return 1;
    }
    out << shown << '\t' << read.movesPlayed << '\n';
    return 0;
}

// The Game line of a game file into OUT.gam.
int exportVerb(const GeniusRequest& request, std::ostream& out, std::ostream& err) {
    const Arguments args = {"export", request.zrkPath, request.outPath};
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, args[1], err)) return 1;
    GeniusFiles genius;
    if (!exportGenius(session, genius, args[2])) return 1;
    int moves = 0;
    for (const GameNode* n = GameTree::gameChild(session.tree.startNode); n;
         n = GameTree::gameChild(n))
        ++moves;
    out << args[2] << '\t' << moves << '\n';
    return 0;
}

} // namespace

// zrk genius import FILE.gam [--into DIR] | zrk genius export FILE.zrk OUT.gam: a game from or
// to the files of the Genius chess program. Either prints the file written and the number of
// moves, separated by a TAB.
VerbWork geniusCommand(CLI::App& app) {
    auto request = std::make_shared<GeniusRequest>();
    app.require_subcommand(1);
    CLI::App* import = app.add_subcommand(
        "import", "Reads the Game line of a Genius game file into a new game file named after "
                  "it (open.gam gives open.zrk); an existing file of that name is left alone.");
    import->add_option("FILE.gam", request->gamPath, "The Genius game file.")->required();
    import->add_option("--into", request->folder, "The directory the game file is written to.")
        ->type_name("DIR")
        ->default_str("the current directory");
    CLI::App* exporting =
        app.add_subcommand("export", "Writes the Game line of a game file as a Genius game file.");
    exporting->add_option("FILE.zrk", request->zrkPath, "The game file.")->required();
    exporting->add_option("OUT.gam", request->outPath, "The Genius game file written.")->required();
    return [=](std::ostream& out, std::ostream& err) {
        return import->parsed() ? importVerb(*request, out, err) : exportVerb(*request, out, err);
    };
}

} // namespace zrk::cli
