#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "correspondence/game_details.h"
#include "platform/console_ui.h"
#include "platform/cp1252.h"
#include "record/game_file.h"

namespace zrk::cli {

// zrk details FILE [--set FIELD=VALUE ...]: prints the game details of a game file, one
// "name: value" line each; with --set, changes them as the Game details dialog would (the same
// names, limits and blanking) and saves the file as the program saves it, keeping a .bak copy
// when the settings file of the current directory asks for backups. Every change is checked
// before anything is written, so a refused one leaves the file as it was.
int detailsCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const char* usage = "usage: zrk details FILE [--set FIELD=VALUE ...]\n";
    if (args.empty()) {
        err << usage;
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> changes;
    for (size_t i = 1; i < args.size(); i += 2) {
        const size_t equals = i + 1 < args.size() ? args[i + 1].find('=') : std::string::npos;
        if (args[i] != "--set" || equals == std::string::npos) {
            err << usage;
            return 1;
        }
        changes.emplace_back(args[i + 1].substr(0, equals), asUtf8(args[i + 1].substr(equals + 1)));
    }

    ConsoleUi ui(err);
    Session session(ui);
    session.saveCurrent = [] { return true; };
    // The backup setting is the program's, from the collection's own settings file.
    readSettingsFile(session.settings, ".");
    if (!loadGameFile(session, ui, args[0], err)) return 1;
    for (const auto& [name, value] : changes)
        if (const std::optional<std::string> refused =
                setDetailsField(session.header, name, value)) {
            err << "zrk: " << *refused << '\n';
            return 1;
        }
    if (!changes.empty()) {
        session.tree.modified = true;
        if (!saveGameFile(session, ui, args[0], err)) return 1;
    }
    for (const auto& [name, value] : detailsLines(session.header))
        out << name << ": " << value << '\n';
    return 0;
}

} // namespace zrk::cli
