#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/verb_options.h"
#include "cli/walk_progress.h"
#include "record/session.h"
#include "reports/games_summary.h"

namespace zrk::cli {

namespace {

constexpr const char* kFieldNames[kSummaryFields] = {"white", "black", "event",   "start",
                                                     "end",   "ref",   "comment", "result"};

bool readFields(const std::string& list, SummaryChoice& choice) {
    choice.fields.fill(false);
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        bool known = false;
        for (int k = 0; k < kSummaryFields; ++k)
            if (name == kFieldNames[k]) choice.fields[static_cast<size_t>(k)] = known = true;
        if (!known) return false;
    }
    return true;
}

} // namespace

// zrk summary: the games summary of the game files below the current directory, as the summary
// window puts it on the clipboard: the title line, each folder on a line of its own, then a
// line per game with the chosen header fields separated by TABs.
static int printSummary(const SummaryChoice& choice, std::ostream& out, std::ostream& err) {
    WalkProgressUi ui(err);
    Session session(ui);
    std::error_code ec;
    const GamesSummary summary =
        collectSummary(session, std::filesystem::current_path(ec).string(), choice);
    if (summary.failedPath) {
        err << "zrk: " << summaryReadError(*summary.failedPath) << '\n';
        return 1;
    }
    for (const std::string& line : summary.lines) out << line << '\n';
    return 0;
}

VerbWork summaryCommand(CLI::App& app) {
    auto choice = std::make_shared<SummaryChoice>();
    auto fields = std::make_shared<std::string>();
    CLI::Option* given =
        app.add_option("--fields", *fields,
                       "The header fields of each game, separated by commas, from white, black, "
                       "event, start, end, ref, comment and result.")
            ->type_name("LIST")
            ->default_str("white,black,event,ref,result")
            ->check(CLI::Validator(
                [](std::string& list) {
                    SummaryChoice known;
                    return readFields(list, known) ? std::string()
                                                   : "unknown field in '" + list + "'";
                },
                "", "fields"));
    app.add_flag("--mine", choice->myGamesOnly, "Only the games I play.");
    return [=](std::ostream& out, std::ostream& err) {
        if (given->count() > 0) readFields(*fields, *choice);
        return printSummary(*choice, out, err);
    };
}

} // namespace zrk::cli
