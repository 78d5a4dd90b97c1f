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
         "zrk import FILE.pgn [--games FIRST-LAST] [--into DIR] [--language E|S|F|G] [--library]",
         importCommand},
        {"check", "zrk check FILE [--rewrite OUT]", checkCommand},
        {"export",
         "zrk export FILE.zrk [--layout pgn|newlines|semicolons|correspondence|details|"
         "variations|html] [--comments] [--numbers] [--pairs 0-5] [--applets]",
         exportCommand},
        {"fen", "zrk fen FILE.zrk [--node ID]", fenCommand},
        {"library",
         "zrk library create [--depth N] | load | hits (--fen FEN | FILE.zrk [--node ID]) | "
         "update [--depth N]  [--dir DIR]",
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

int runCommandLine(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        for (const Verb& verb : verbs())
            if (args[0] == verb.name) {
                try {
                    return verb.run(Arguments(args.begin() + 1, args.end()), out, err);
                } catch (const FatalError& e) {
                    err << fatalErrorBoxText(e.text()) << '\n';
                    return 2;
                }
            }
        err << "zrk: unknown command '" << args[0] << "'\n";
    }
    err << "usage:\n";
    for (const Verb& verb : verbs()) err << "  " << verb.usage << '\n';
    return 1;
}

} // namespace zrk::cli
