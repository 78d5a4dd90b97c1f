#include "cli/game_loading.h"

#include "record/game_file.h"

namespace zrk::cli {

bool loadGameFile(Session& session, ConsoleUi& ui, const std::string& path, std::ostream& err) {
    // A verb writes only the files it is asked to write: an old-layout game is converted in
    // memory and its file left as it is.
    session.setSaveConvertedGames(false);
    session.tree.fileName = path;
    ui.holdMessages();
    const bool read = restoreGame(session, false);
    std::vector<std::string> messages = ui.takeHeldMessages();
    if (read) {
        // What the reader said of a game it could read is told as it was, a line each.
        for (const std::string& message : messages) err << message << '\n';
        return true;
    }
    err << "zrk: " << path << ": ";
    for (size_t i = 0; i < messages.size(); ++i) err << (i > 0 ? " - " : "") << messages[i];
    if (messages.empty()) err << "cannot read the game file";
    err << '\n';
    return false;
}

bool saveGameFile(Session& session, ConsoleUi& ui, const std::string& path, std::ostream& err) {
    ui.holdMessages();
    const bool saved = saveGame(session, path) == SaveOutcome::Saved;
    const std::vector<std::string> messages = ui.takeHeldMessages();
    if (saved) {
        for (const std::string& message : messages) err << message << '\n';
        return true;
    }
    err << "zrk: " << path << ": ";
    for (const std::string& message : messages) err << message << " - ";
    err << "Save was unsuccessful\n";
    return false;
}

} // namespace zrk::cli
