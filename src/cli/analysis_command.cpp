#include <ostream>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/verb_options.h"
#include "platform/console_ui.h"
#include "reports/analysis_document.h"

namespace zrk::cli {

// zrk analysis FILE.zrk [--dates] [--days] [--international] [--comments] [--variations]: the
// rows of the analysis document, each as its seven cells separated by TAB characters, as the
// document copies them. Each option adds its columns (and, for --variations, the variation rows).
static int printAnalysis(const std::string& path, const AnalysisOptions& options, std::ostream& out,
                         std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    prepareAnalysis(session.tree);
    const AnalysisDocument document =
        buildAnalysis(session.tree, session.style(), options, nullptr);
    for (const std::string& line :
         analysisRowLines(document, 0, static_cast<int>(document.rows.size()) - 1))
        out << line << '\n';
    return 0;
}

VerbWork analysisCommand(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    auto options = std::make_shared<AnalysisOptions>();
    options->incVariations = false;
    options->incComments = false;
    app.add_option("FILE.zrk", *path, "The game file.")->required();
    app.add_flag("--dates", options->incDates, "Adds the columns of the dates.");
    app.add_flag("--days", options->elapsedOption, "Adds the columns of the days taken.");
    app.add_flag("--international", options->incInternational,
                 "Adds the column of each move's international code.");
    app.add_flag("--comments", options->incComments, "Adds the comments.");
    app.add_flag("--variations", options->incVariations, "Adds the rows of the Variations.");
    return [=](std::ostream& out, std::ostream& err) {
        return printAnalysis(*path, *options, out, err);
    };
}

} // namespace zrk::cli
