/*
 * Turns a zrk command line into output and an exit status, working from one table of verbs.
 * runCommandLine answers a leading help or version word itself, looks any other first word up with
 * findVerb and hands the remaining words to runVerb. That builds the verb's parser, reads the
 * words and only then calls the verb's work. Parse errors go through problemText to usageError,
 * while a FatalError thrown on the way is caught in runCommandLine. The usage text is printed from
 * the same table.
 */
#include "cli/commands.h"

#include <ostream>

#include "cli/verb_docs.h"
#include "cli/verb_options.h"
#include "platform/fatal_error.h"

namespace zrk::cli {

const std::vector<Verb>& verbs() {
    // Built on the first call and never changed, so the Verb pointers findVerb gives out stay
    // valid. Each entry follows the field order of Verb: name, summary, usage, define, about.
    // Where the last is left out, about stays null. Names have to be unique, since a lookup stops
    // at the first match.
    static const std::vector<Verb> all = {
        {"perft", "Counts the leaf positions of every line of legal moves to a depth.",
         "zrk perft DEPTH [--fen FEN]", perftCommand},
        {"moves", "Plays moves and lists the legal moves of the position reached.",
         "zrk moves [--fen FEN] [MOVE ...]", movesCommand,
         "The legal moves of the position reached are printed one a line, the long form, a TAB "
         "and the short form, in the order of the move list; then the count (\"20 valid "
         "moves\"), and \"Checkmate\", \"Stalemate\" or \"Draw on 50 move rule\" where they "
         "apply. A move that is not legal ends the command with exit status 1."},
        {"compress", "Compresses the game files of a directory in place and prints the report.",
         "zrk compress DIR", compressCommand,
         "The report has its heading row, a row per file and the total row, the cells separated "
         "by TABs. A file that cannot be read or rewritten is left whole and marked \"Failed\"; "
         "the exit status is then 1."},
        {"list", "Prints the game list of a PGN file: number, line, details.", "zrk list FILE.pgn",
         listCommand,
         "The heading row comes first, then one row per game: its number, the line that starts "
         "it and its tag values, separated by TABs. The file is read as a stream and each row "
         "printed as it is found, so a file of millions of games lists in little memory. A file "
         "without games prints \"No games in FILE\" and exits 1."},
        {"import", "Imports the games of a PGN file into numbered game files of a new folder.",
         "zrk import FILE.pgn [--games FIRST-LAST] [--into DIR] [--language E|S|F|G] [--library] "
         "[--variations]",
         importCommand,
         "The games go into numbered game files (0001.ZRK onward) of a new folder. One line per "
         "game: its number, the file written, the moves imported, then, TAB-separated, why the "
         "import stopped early and where, and what else could not be kept as the text gave it. A "
         "game that cannot be imported is listed as its number, \"not imported\" and the reason. "
         "Standard error ends with \"N games imported, K stopped early\", followed by the games "
         "with text cut and those not imported; the exit status is 1 when any game stopped "
         "early, lost text or was not imported."},
        {"check", "Loads a game file as the program does and prints what it holds.",
         "zrk check FILE [--rewrite OUT]", checkCommand,
         "It prints the node count, the game details as \"name: value\" lines and the Game line "
         "(\"1. e4 e5 2. Nf3\"). A damaged file prints the reader's messages and exits 1. The "
         "file itself is never written."},
        {"export", "Prints a game as Copy to Clipboard would put it on the clipboard.",
         "zrk export FILE.zrk [--layout pgn|pgn-tree|newlines|semicolons|correspondence|details|"
         "variations|html|html-board] [--comments] [--numbers] [--pairs 0-5] [--applets] "
         "[--cp1252]",
         exportCommand,
         "The text has CR LF line ends and is in UTF-8. A game from a set-up position gets "
         "[SetUp \"1\"] and [FEN] tags."},
        {"fen", "Prints the FEN of the position at the end of the Game line or at a move.",
         "zrk fen FILE.zrk [--node ID]", fenCommand},
        {"library", "Creates, loads, updates and asks the position library of a collection.",
         "zrk library create [--depth N] | load | hits (--fen FEN | FILE.zrk [--node ID]) | "
         "tree (--fen FEN | FILE.zrk [--node ID]) | update [--depth N]  [--dir DIR]",
         libraryCommand,
         "The library is kept in LibFile1.dat and LibFile2.dat of the collection's directory. "
         "The lines of tree have TAB-separated cells: the move, games, White wins, draws, Black "
         "wins, unfinished, the score of the side to move, then my games with that side and my "
         "wins, draws and losses in them."},
        {"details", "Prints the game details of a game file, or changes them.",
         "zrk details FILE [--set FIELD=VALUE ...]", detailsCommand,
         "The details are printed as \"name: value\" lines, the names zrk check uses. Each "
         "change is checked with the limits of the Game details window before anything is "
         "written, and the file is saved as the program saves it, with a .bak copy when the "
         "settings file of the current directory asks for backups."},
        {"mymove", "Lists the games in progress below a directory, my moves first.",
         "zrk mymove [DIR]", mymoveCommand},
        {"merge", "Adds every move of one game that another lacks to it as Variations.",
         "zrk merge A.zrk B.zrk --into OUT.zrk", mergeCommand},
        {"analysis", "Prints the rows of the analysis document of a game.",
         "zrk analysis FILE.zrk [--dates] [--days] [--international] [--comments] [--variations]",
         analysisCommand},
        {"search", "Finds the game files below the current directory that hold a text.",
         "zrk search TEXT [--moves] [--match-case] [--mine] [--file FILE]", searchCommand},
        {"results", "Prints the user's results per folder below the current directory.",
         "zrk results", resultsCommand},
        {"summary", "Prints the games summary of the game files below the current directory.",
         "zrk summary [--fields white,black,event,start,end,ref,comment,result] [--mine]",
         summaryCommand},
        {"stats", "Prints the move statistics of a game.", "zrk stats FILE.zrk", statsCommand},
        {"ages", "Lists the game files of a directory, oldest first, with their ages.",
         "zrk ages [DIR]", agesCommand},
        {"print", "Prints a game into a PDF file of A4 pages.",
         "zrk print FILE.zrk --pdf OUT.pdf [--diagram]", printCommand},
        {"genius", "Reads a game from, or writes one to, a file of the Genius chess program.",
         "zrk genius import FILE.gam [--into DIR] | zrk genius export FILE.zrk OUT.gam",
         geniusCommand},
    };
    return all;
}

// The extern declaration in cli/commands.h gives this constant external linkage. Without that
// include a const at namespace scope would be private to this source file and other users would
// not link.
const char* const kVersion = ZRK_VERSION;

namespace {

// Compares whole names, case included: "Perft" or "per" finds nothing. The null result is for the
// caller to handle.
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

// Asked only about the first word. After a verb, "--help" reaches that verb's parser, which
// reports it by throwing CallForHelp.
bool asksForHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// What is wrong with a command line, in the words of this program where the parser's own would
// not say it plainly.
std::string problemText(CLI::App& app, const CLI::ParseError& error) {
    // An unknown option is named first, whatever else is missing.
    const std::vector<std::string> extras = app.remaining(true);
    // Requiring more than one character keeps a lone "-" from being called an option. It can still
    // be reported as an unexpected argument below.
    for (const std::string& extra : extras)
        if (extra.size() > 1 && extra[0] == '-') return "unknown option '" + extra + "'";
    // With a filter, get_subcommands lists the declared commands that pass it, here all of them;
    // without one it lists those found on the command line. Some declared and none found means the
    // command word is missing or misspelt.
    const std::vector<CLI::App*> commands = app.get_subcommands([](CLI::App*) { return true; });
    if (!commands.empty() && app.get_subcommands().empty()) {
        // A verb of commands (library, genius) given none of them.
        std::string names;
        // Joins the names as a sentence would: with five commands, i = 1 to 3 put a comma before
        // the name and i = 4 puts " or ", while two commands give "import or export".
        for (size_t i = 0; i < commands.size(); ++i)
            names += (i == 0                     ? ""
                      : i + 1 == commands.size() ? " or "
                                                 : ", ") +
                     commands[i]->get_name();
        // A leftover word here stands where the command should be, so it is named in preference to
        // listing the choices.
        if (!extras.empty()) return "unknown command '" + extras.front() + "'";
        return "give one of the commands " + names;
    }
    // Limited to ExtrasError: when the parse failed for another reason, such as a missing required
    // argument, a leftover word is not the main problem and the parser's text is used.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && !extras.empty())
        return "unexpected argument '" + extras.front() + "'";
    // The parser's text is the fallback, reshaped in two cases. One like "--set: 1 required
    // FIELD=VALUE missing" is cut at its colon and becomes "--set needs a value". A refused
    // value's "--set: --set takes FIELD=VALUE" loses everything up to and including the first
    // colon and space.
    std::string text = error.what();
    // An option without its value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && text.starts_with("-") &&
        text.ends_with(" missing"))
        return text.substr(0, text.find(':')) + " needs a value";
    // A value a check refused: the check's own sentence, without the parser's "NAME: " before it.
    if (dynamic_cast<const CLI::ValidationError*>(&error))
        if (const size_t colon = text.find(": "); colon != std::string::npos)
            text = text.substr(colon + 2);
    return text;
}

// Takes args by value, so joinFenWords can rewrite them without touching the caller's list.
int runVerb(const Verb& verb, Arguments args, std::ostream& out, std::ostream& err) {
    // Has to outlive the parse: a work such as exportCommand's shares ownership of the variables
    // that the parser's options write into.
    VerbWork work;
    const std::unique_ptr<CLI::App> parser = verbParser(verb, work);
    joinFenWords(args);
    // CLI11's vector overload of parse takes the words last first, because it consumes them from
    // the back. In the given order they would be read backwards.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        parser->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and CallForVersion are themselves kinds of ParseError, so their handlers
        // must stand before the general one. Otherwise a request for help would be reported as a
        // usage error.
        out << verbHelp(verb);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "zrk " << kVersion << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(err, verb.name, problemText(*parser, e));
    }
    // Runs after a successful parse only, since the work reads the variables the parse has just
    // filled.
    return work(out, err);
}

} // namespace

// An empty problem prints the usage line alone. A name that is not in the table is printed in
// place of its usage.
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
    // Help that was asked for goes to out with status 0, whereas an empty or unknown command sends
    // the usage to err with status 1.
    if (asksForHelp(args[0]) || args[0] == "help") {
        // "zrk help fen" and "zrk --help fen" give the verb's own help. A second word that is no
        // verb falls through to the overall help.
        if (args.size() > 1)
            if (const Verb* verb = findVerb(args[1])) {
                out << verbHelp(*verb);
                return 0;
            }
        out << overallHelp();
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
    int status = 0;
    // Covers building the parser and reading the words as well as the work itself. Status 2 sets a
    // FatalError apart from the 1 of a usage error.
    try {
        status = runVerb(*verb, Arguments(args.begin() + 1, args.end()), out, err);
    } catch (const FatalError& e) {
        err << fatalErrorBoxText(e.text()) << '\n';
        return 2;
    }
    // Output that did not arrive (a full disk, a closed pipe) is a failure, however well the
    // work went.
    out.flush();
    // The stream keeps its failed state, so this one test catches an earlier write that failed as
    // well as the flush. It replaces whatever status the work returned.
    if (!out) {
        err << "zrk " << verb->name << ": cannot write the output\n";
        return 1;
    }
    return status;
}

} // namespace zrk::cli
