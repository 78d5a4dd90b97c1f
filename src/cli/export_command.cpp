/*
 * Prints one game as text in a chosen clipboard layout. exportCommand declares the options, which
 * fill a shared ExportRequest while the command line is parsed. The returned work then turns the
 * layout's name into its enum value and calls exportGame, which loads the game, has layoutLines
 * build the lines and writes them as one text.
 */
#include <map>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/pgn_paths.h"
#include "cli/verb_options.h"
#include "interchange/clipboard_export.h"
#include "interchange/game_text.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/text_delivery.h"
#include "interchange/variation_text.h"
#include "platform/console_ui.h"

namespace zrk::cli {

namespace {

using Layout = ClipboardLayout;

// Holds the same nine names as the list in exportCommand that --layout is checked against. A name
// added there needs an entry here too, because at() throws std::out_of_range for one it lacks.
const std::map<std::string, Layout>& layoutNames() {
    static const std::map<std::string, Layout> names = {
        {"pgn", Layout::Pgn},
        {"pgn-tree", Layout::PgnTree},
        {"newlines", Layout::Newlines},
        {"semicolons", Layout::Semicolons},
        {"correspondence", Layout::Correspondence},
        {"details", Layout::Details},
        {"variations", Layout::Variations},
        {"html", Layout::Html},
        {"html-board", Layout::HtmlBoard},
    };
    return names;
}

// The options write straight into these fields, so the initial values are what an omitted option
// means. Only layout is set later, from its name.
struct ExportRequest {
    std::string path;
    Layout layout = Layout::Pgn;
    bool comments = false;
    bool numbers = false;
    bool applets = false;
    bool cp1252 = false;
    int pairs = kClipNumDefault;
};

// The lines the copy dialog's button for the layout puts on the clipboard.
bool layoutLines(Session& session, const ExportRequest& request, std::vector<std::string>& lines) {
    ClipboardChoices choices;
    // The one --comments flag switches the comments of all these layouts and the game comment
    // together.
    choices.pgnComments = choices.newlineComments = choices.semicolonComments = request.comments;
    choices.gameComments = request.comments;
    choices.moveNumbers = request.numbers;
    choices.applets = request.applets;
    choices.clipNum = request.pairs;
    std::optional<std::vector<std::string>> written =
        clipboardLayoutLines(session, request.layout, choices);
    // No lines means failure, which exportGame turns into exit status 1.
    if (!written) return false;
    lines = std::move(*written);
    return true;
}

} // namespace

// zrk export FILE.zrk [--layout ...] [--comments] [--numbers] [--pairs 0-5] [--applets] [--cp1252]:
// the text the copy dialog would put on the clipboard for the game, CR LF line ends included, in
// UTF-8; with --cp1252 in Windows-1252, as older clipboard readers want it.
static int exportGame(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    // Messages go to err, which keeps out for the exported text alone.
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, request.path, err)) return 1;
    std::vector<std::string> lines;
    if (!layoutLines(session, request, lines)) return 1;
    // The first write to out, so a failed load or layout leaves standard output empty.
    out << outputText(clipboardText(lines), request.cp1252, err);
    return 0;
}

VerbWork exportCommand(CLI::App& app) {
    // Shared because the parser writes into it and the work reads it after this function has
    // returned.
    auto request = std::make_shared<ExportRequest>();
    auto layout = std::make_shared<std::string>("pgn");
    // Kept in this order for the check; walking the map would give the names alphabetically,
    // "correspondence" first.
    const std::vector<std::string> layouts = {"pgn",        "pgn-tree",       "newlines",
                                              "semicolons", "correspondence", "details",
                                              "variations", "html",           "html-board"};
    app.add_option("FILE.zrk", request->path, "The game file to export.")->required();
    app.add_option("--layout", *layout,
                   "The layout of the text, as the buttons of Copy to Clipboard name them; "
                   "pgn-tree is the whole tree with its Variations, comments and dates, "
                   "html-board one page that steps through the game on a board.")
        ->type_name("LAYOUT")
        ->default_str("pgn")
        ->check(oneOf(layouts, "layout"));
    app.add_flag("--comments", request->comments, "Includes the comments, and the game comment.");
    app.add_flag("--numbers", request->numbers, "Numbers the Variations of the variation layout.");
    app.add_option("--pairs", request->pairs,
                   "How many moves the correspondence layout holds: 0 just the last move, 1 to 5 "
                   "three to seven move pairs.")
        ->type_name("0-5")
        ->default_str(std::to_string(kClipNumDefault))
        ->check(wholeNumber(0, kClipNumLast, "--pairs takes 0 to " + std::to_string(kClipNumLast)));
    app.add_flag("--applets", request->applets, "Adds the applet calls to the HTML layout.");
    app.add_flag("--cp1252", request->cp1252,
                 "Writes the clipboard's own Windows-1252 bytes instead of UTF-8.");
    return [=](std::ostream& out, std::ostream& err) {
        // Looked up here and not above, because until the parse has run the string still holds its
        // default "pgn".
        request->layout = layoutNames().at(*layout);
        return exportGame(*request, out, err);
    };
}

} // namespace zrk::cli
