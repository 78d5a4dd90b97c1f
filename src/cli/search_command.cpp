#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "cli/walk_progress.h"
#include "platform/cp1252.h"
#include "record/session.h"
#include "reports/text_search.h"

namespace zrk::cli {

namespace {

struct SearchRequest {
    std::string text, file;
    bool onlyFile = false;
    SearchOptions options;
};

} // namespace

// zrk search TEXT: the game files below the current directory that hold the text in their
// details, comments or dates (with --moves in the moves as well), one line a file: its path and
// the node id of the matching line, or "details" for a hit in the game details, separated by a
// TAB. The count goes to standard error at the end. A file that cannot be read is named on
// standard error and the exit status is then 1.
static int searchGames(const SearchRequest& request, std::ostream& out, std::ostream& err) {
    const std::string text = asUtf8(request.text), &file = request.file;
    const bool onlyFile = request.onlyFile;
    const SearchOptions& options = request.options;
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

VerbWork searchCommand(CLI::App& app) {
    auto request = std::make_shared<SearchRequest>();
    request->options.moves = false;
    app.add_option("TEXT", request->text, "The text to look for.")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) { return text.empty() ? "TEXT is empty" : std::string(); }, "",
            "text"));
    app.add_flag("--moves", request->options.moves, "Looks in the moves too.");
    app.add_flag("--match-case", request->options.matchCase,
                 "Takes capital and small letters as different.");
    app.add_flag("--mine", request->options.myGamesOnly, "Looks only in the games I play.");
    app.add_option("--file", request->file, "Searches only this game file.")
        ->type_name("FILE")
        ->default_str("every game file below the current directory")
        ->each([request](const std::string&) { request->onlyFile = true; });
    return
        [request](std::ostream& out, std::ostream& err) { return searchGames(*request, out, err); };
}

} // namespace zrk::cli
