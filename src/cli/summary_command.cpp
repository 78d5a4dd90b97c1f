#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/walk_progress.h"
#include "record/session.h"
#include "reports/games_summary.h"

namespace zrk::cli {

namespace {

constexpr const char* kFieldNames[kSummaryFields] = {"white", "black", "event",   "start",
                                                     "end",   "ref",   "comment", "result"};

int usage(std::ostream& err) {
    err << "usage: zrk summary [--fields white,black,event,start,end,ref,comment,result] "
           "[--mine]\n";
    return 1;
}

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
int summaryCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    SummaryChoice choice;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mine")
            choice.myGamesOnly = true;
        else if (args[i] == "--fields" && i + 1 < args.size()) {
            if (!readFields(args[++i], choice)) {
                err << "zrk: unknown field in '" << args[i] << "'\n";
                return 1;
            }
        } else
            return usage(err);
    }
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

} // namespace zrk::cli
