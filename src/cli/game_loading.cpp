#include "cli/game_loading.h"

#include "record/game_file.h"

namespace zrk::cli {

bool loadGameFile(Session& session, const std::string& path, std::ostream& err) {
    // A verb writes only the files it is asked to write: an old-layout game is converted in
    // memory and its file left as it is.
    session.saveConvertedGames = false;
    session.tree.fileName = path;
    const bool read = restoreGame(session, false);
    if (!read) err << "zrk: cannot read the game file '" << path << "'\n";
    return read;
}

} // namespace zrk::cli
