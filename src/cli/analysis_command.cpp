#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "platform/console_ui.h"
#include "reports/analysis_document.h"

namespace zrk::cli {

// zrk analysis FILE.zrk [--dates] [--days] [--international] [--comments] [--variations]: the
// rows of the analysis document, each as its seven cells separated by TAB characters, as the
// document copies them. Each option adds its columns (and, for --variations, the variation rows).
int analysisCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string path;
    AnalysisOptions options;
    options.incVariations = false;
    options.incComments = false;
    for (const std::string& a : args) {
        if (a == "--dates") options.incDates = true;
        else if (a == "--days") options.elapsedOption = true;
        else if (a == "--international") options.incInternational = true;
        else if (a == "--comments") options.incComments = true;
        else if (a == "--variations") options.incVariations = true;
        else if (path.empty() && !a.starts_with("--")) path = a;
        else {
            err << "zrk: unexpected argument '" << a << "'\n";
            return 1;
        }
    }
    if (path.empty()) {
        err << "zrk: no game file given\n";
        return 1;
    }
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    prepareAnalysis(session.tree);
    const AnalysisDocument document = buildAnalysis(session.tree, session.style, options, nullptr);
    for (const std::string& line :
         analysisRowLines(document, 0, static_cast<int>(document.rows.size()) - 1))
        out << line << '\n';
    return 0;
}

} // namespace zrk::cli
