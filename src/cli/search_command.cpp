#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/walk_progress.h"
#include "platform/cp1252.h"
#include "record/session.h"
#include "reports/text_search.h"

namespace zrk::cli {

namespace {

int usage(std::ostream& err) {
    err << "usage: zrk search TEXT [--moves] [--match-case] [--mine] [--file FILE]\n";
    return 1;
}

} // namespace

// zrk search TEXT: the game files below the current directory that hold the text in their
// details, comments or dates (with --moves in the moves as well), one line a file: its path and
// the node id of the matching line, or "details" for a hit in the game details, separated by a
// TAB. The count goes to standard error at the end. A file that cannot be read is named on
// standard error and the exit status is then 1.
int searchCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string text, file;
    bool haveText = false, onlyFile = false;
    SearchOptions options;
    options.moves = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--moves")
            options.moves = true;
        else if (a == "--match-case")
            options.matchCase = true;
        else if (a == "--mine")
            options.myGamesOnly = true;
        else if (a == "--file" && i + 1 < args.size()) {
            file = args[++i];
            onlyFile = true;
        } else if (!haveText && !a.empty() && a.rfind("--", 0) != 0) {
            text = asUtf8(a);
            haveText = true;
        } else
            return usage(err);
    }
    if (!haveText) return usage(err);

    WalkProgressUi ui(err);
    TextSearch search(ui);
    ui.progressText = [&] { return search.countText(); };
    if (onlyFile) {
        search.searchFile(file, text, options);
    } else {
        std::error_code ec;
        const std::string directory = std::filesystem::current_path(ec).string();
        Session session(ui);
        search.searchCollection(session, directory, text, options);
    }
    for (const SearchHit& hit : search.hits()) {
        std::string where = "details";
        if (!hit.inDetails) {
            const std::optional<int> node = hitNodeId(hit);
            where = node ? std::to_string(*node) : hit.firstField;
        }
        out << hit.directory << hit.name << '\t' << where << '\n';
    }
    err << search.countText() << '\n';
    return search.unreadableFiles() == 0 ? 0 : 1;
}

} // namespace zrk::cli
