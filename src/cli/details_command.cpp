#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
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
static int showDetails(const std::string& path, const std::vector<std::string>& settings,
                       std::ostream& out, std::ostream& err) {
    std::vector<std::pair<std::string, std::string>> changes;
    for (const std::string& setting : settings) {
        const size_t equals = setting.find('=');
        changes.emplace_back(setting.substr(0, equals), asUtf8(setting.substr(equals + 1)));
    }

    ConsoleUi ui(err);
    Session session(ui);
    session.setSaveCurrent([] { return true; });
    // The backup setting is the program's, from the collection's own settings file.
    readSettingsFile(session.settings, ".");
    if (!loadGameFile(session, ui, path, err)) return 1;
    for (const auto& [name, value] : changes)
        if (const std::optional<std::string> refused =
                setDetailsField(session.header, name, value)) {
            err << "zrk: " << *refused << '\n';
            return 1;
        }
    if (!changes.empty()) {
        session.tree.modified = true;
        if (!saveGameFile(session, ui, path, err)) return 1;
    }
    for (const auto& [name, value] : detailsLines(session.header))
        out << name << ": " << value << '\n';
    return 0;
}

VerbWork detailsCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    auto settings = std::make_shared<std::vector<std::string>>();
    app.add_option("FILE", *path, "The game file.")->required();
    app.add_option("--set", *settings,
                   "Changes one game detail, named as the printed lines name it (white=Smith, "
                   "result=Draw, iPlayed=Black); may be given more than once.")
        ->type_name("FIELD=VALUE")
        ->allow_extra_args(false)
        ->default_str("nothing is changed")
        ->check(CLI::Validator(
            [](std::string& setting) {
                return setting.find('=') == std::string::npos ? "--set takes FIELD=VALUE"
                                                              : std::string();
            },
            "", "setting"));
    return [=](std::ostream& out, std::ostream& err) {
        return showDetails(*path, *settings, out, err);
    };
}

} // namespace zrk::cli
