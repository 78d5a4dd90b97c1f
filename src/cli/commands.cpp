#include "cli/commands.h"

#include <ostream>

#include "platform/fatal_error.h"

namespace zrk::cli {

const std::vector<Verb>& verbs() {
    static const std::vector<Verb> all = {
        {"perft", "zrk perft DEPTH [--fen FEN]", perftCommand},
        {"moves", "zrk moves [--fen FEN] [MOVE ...]", movesCommand},
        {"compress", "zrk compress DIR", compressCommand},
        {"list", "zrk list FILE.pgn", listCommand},
        {"import",
         "zrk import FILE.pgn [--games FIRST-LAST] [--into DIR] [--language E|S|F|G] [--library] "
         "[--variations]",
         importCommand},
        {"check", "zrk check FILE [--rewrite OUT]", checkCommand},
        {"export",
         "zrk export FILE.zrk [--layout pgn|pgn-tree|newlines|semicolons|correspondence|details|"
         "variations|html|html-board] [--comments] [--numbers] [--pairs 0-5] [--applets] [--cp1252]",
         exportCommand},
        {"fen", "zrk fen FILE.zrk [--node ID]", fenCommand},
        {"library",
         "zrk library create [--depth N] | load | hits (--fen FEN | FILE.zrk [--node ID]) | "
         "tree (--fen FEN | FILE.zrk [--node ID]) | update [--depth N]  [--dir DIR]",
         libraryCommand},
        {"details", "zrk details FILE [--set FIELD=VALUE ...]", detailsCommand},
        {"mymove", "zrk mymove [DIR]", mymoveCommand},
        {"merge", "zrk merge A.zrk B.zrk --into OUT.zrk", mergeCommand},
        {"analysis",
         "zrk analysis FILE.zrk [--dates] [--days] [--international] [--comments] [--variations]",
         analysisCommand},
        {"search", "zrk search TEXT [--moves] [--match-case] [--mine] [--file FILE]",
         searchCommand},
        {"results", "zrk results", resultsCommand},
        {"summary",
         "zrk summary [--fields white,black,event,start,end,ref,comment,result] [--mine]",
         summaryCommand},
        {"stats", "zrk stats FILE.zrk", statsCommand},
        {"ages", "zrk ages [DIR]", agesCommand},
        {"print", "zrk print FILE.zrk --pdf OUT.pdf [--diagram]", printCommand},
        {"genius", "zrk genius import FILE.gam [--into DIR] | zrk genius export FILE.zrk OUT.gam",
         geniusCommand},
    };
    return all;
}

const char* const kVersion = ZRK_VERSION;

namespace {

const Verb* findVerb(const std::string& name) {
    for (const Verb& verb : verbs())
        if (name == verb.name) return &verb;
    return nullptr;
}

void printUsage(std::ostream& stream) {
    stream << "usage:\n";
    for (const Verb& verb : verbs()) stream << "  " << verb.usage << '\n';
    stream << "  zrk --help | zrk VERB --help | zrk --version\n";
}

bool asksForHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

} // namespace

int usageError(std::ostream& err, const char* verbName, const std::string& problem) {
    if (!problem.empty()) err << "zrk " << verbName << ": " << problem << '\n';
    const Verb* verb = findVerb(verbName);
    err << "usage: " << (verb ? verb->usage : verbName) << '\n';
    return 1;
}

int runCommandLine(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printUsage(err);
        return 1;
    }
    if (asksForHelp(args[0]) || args[0] == "help") {
        if (args.size() > 1)
            if (const Verb* verb = findVerb(args[1])) {
                out << "usage: " << verb->usage << '\n';
                return 0;
            }
        printUsage(out);
        return 0;
    }
    if (args[0] == "--version") {
        out << "zrk " << kVersion << '\n';
        return 0;
    }
    const Verb* verb = findVerb(args[0]);
    if (!verb) {
        err << "zrk: unknown command '" << args[0] << "'\n";
        printUsage(err);
        return 1;
    }
    const Arguments rest(args.begin() + 1, args.end());
    for (const std::string& arg : rest)
        if (asksForHelp(arg)) {
            out << "usage: " << verb->usage << '\n';
            return 0;
        }
    int status = 0;
    try {
        status = verb->run(rest, out, err);
    } catch (const FatalError& e) {
        err << fatalErrorBoxText(e.text()) << '\n';
        return 2;
    }
    // Output that did not arrive (a full disk, a closed pipe) is a failure, however well the
    // work went.
    out.flush();
    if (!out) {
        err << "zrk " << verb->name << ": cannot write the output\n";
        return 1;
    }
    return status;
}

} // namespace zrk::cli
