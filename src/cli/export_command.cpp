#include <map>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/pgn_paths.h"
#include "interchange/clipboard_export.h"
#include "interchange/game_text.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/text_delivery.h"
#include "interchange/variation_text.h"
#include "platform/console_ui.h"

namespace zrk::cli {

namespace {

using Layout = ClipboardLayout;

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

struct ExportRequest {
    std::string path;
    Layout layout = Layout::Pgn;
    bool comments = false;
    bool numbers = false;
    bool applets = false;
    bool cp1252 = false;
    int pairs = kClipNumDefault;
};

bool parseRequest(const Arguments& args, ExportRequest& request, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--layout" && hasValue) {
            const auto found = layoutNames().find(args[++i]);
            if (found == layoutNames().end()) {
                usageError(err, "export", "unknown layout '" + args[i] + "'");
                return false;
            }
            request.layout = found->second;
        } else if (a == "--pairs" && hasValue) {
            const std::string& v = args[++i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '0' + kClipNumLast) {
                usageError(err, "export", "--pairs takes 0 to " + std::to_string(kClipNumLast));
                return false;
            }
            request.pairs = v[0] - '0';
        } else if (a == "--comments") {
            request.comments = true;
        } else if (a == "--numbers") {
            request.numbers = true;
        } else if (a == "--applets") {
            request.applets = true;
        } else if (a == "--cp1252") {
            request.cp1252 = true;
        } else if (request.path.empty() && !a.starts_with("--")) {
            request.path = a;
        } else {
            usageError(err, "export", "unexpected argument '" + a + "'");
            return false;
        }
    }
    if (request.path.empty()) {
        usageError(err, "export", "no game file given");
        return false;
    }
    return true;
}

// The lines the copy dialog's button for the layout puts on the clipboard.
bool layoutLines(Session& session, const ExportRequest& request, std::vector<std::string>& lines) {
    ClipboardChoices choices;
    choices.pgnComments = choices.newlineComments = choices.semicolonComments = request.comments;
    choices.gameComments = request.comments;
    choices.moveNumbers = request.numbers;
    choices.applets = request.applets;
    choices.clipNum = request.pairs;
    std::optional<std::vector<std::string>> written =
        clipboardLayoutLines(session, request.layout, choices);
    if (!written) return false;
    lines = std::move(*written);
    return true;
}

} // namespace

// zrk export FILE.zrk [--layout ...] [--comments] [--numbers] [--pairs 0-5] [--applets] [--cp1252]:
// the text the copy dialog would put on the clipboard for the game, CR LF line ends included, in
// UTF-8; with --cp1252 in Windows-1252, as older clipboard readers want it.
int exportCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ExportRequest request;
    if (!parseRequest(args, request, err)) return 1;
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, request.path, err)) return 1;
    std::vector<std::string> lines;
    if (!layoutLines(session, request, lines)) return 1;
    out << outputText(clipboardText(lines), request.cp1252, err);
    return 0;
}

} // namespace zrk::cli
