#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/position_options.h"
#include "cli/verb_options.h"
#include "platform/console_ui.h"
#include "record/library_build.h"
#include "record/opening_tree.h"

namespace zrk::cli {

namespace {

namespace fs = std::filesystem;

bool readNumber(const std::string& text, long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// What a library command was given: the collection's directory, the depth of a creation, and
// the position asked about (a FEN, or a game file at the end of its Game line or at a node).
struct LibraryOptions {
    std::string directory;
    int depth = kDefaultAnalysisDepth;
    std::string depthText, fen, path, nodeText;
    bool fenGiven = false;
    std::optional<NodeId> node;
};

// Games done on standard error, only for a person watching a terminal.
CreationHooks progressHooks(std::ostream& err) {
    CreationHooks hooks;
    if (::isatty(STDERR_FILENO))
        hooks.gauge = [&err](int percent) {
            err << "\rIndexing games: " << percent << "%" << std::flush;
        };
    return hooks;
}

int create(const LibraryOptions& options, bool update, std::ostream& out, std::ostream& err) {
    PositionLibrary library;
    const CreationHooks hooks = progressHooks(err);
    const CreationResult result =
        update ? updateLibrary(library, options.directory, options.depth, hooks)
               : createLibrary(library, options.directory, options.depth, hooks);
    if (hooks.gauge) err << '\n';
    for (const std::string& line : result.report) out << line << '\n';
    if (!result.writeError.empty()) {
        err << "zrk: " << result.writeError << '\n';
        return 1;
    }
    out << library.summary() << '\n';
    return 0;
}

bool load(PositionLibrary& library, const std::string& directory, LoadResult& result,
          std::ostream& err) {
    result = loadLibrary(library, directory);
    if (!result.loaded) err << "zrk: " << kCannotLoadLibrary << '\n';
    return result.loaded;
}

int loadVerb(const LibraryOptions& options, std::ostream& out, std::ostream& err) {
    PositionLibrary library;
    LoadResult result;
    if (!load(library, options.directory, result, err)) return 1;
    out << library.summary() << '\n';
    for (const std::string& name : result.omitted) out << "omitted\t" << name << '\n';
    return 0;
}

// The position a verb is asked about: a FEN, or a game file at the end of its Game line or at a
// node. False, with the reason on err, when it cannot be had.
bool positionOf(const LibraryOptions& options, Session& session, ConsoleUi& ui, std::ostream& err) {
    if (options.fenGiven) return applyFen(options.fen, session, err);
    if (options.path.empty())
        return usageError(err, "library", "give the position: --fen FEN or a game file") == 0;
    // The library names its games by their full paths; so is the game given, so that it is
    // not its own hit.
    std::error_code ec;
    const std::string path = fs::absolute(options.path, ec).lexically_normal().string();
    if (!loadGameFile(session, ui, path, err)) return false;
    if (options.node && !session.findById(*options.node)) return false;
    return true;
}

int hits(const LibraryOptions& options, std::ostream& out, std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!positionOf(options, session, ui, err)) return 1;
    // Only what the one look-up needs is loaded.
    const PositionKey key = positionKey(session.position());
    PositionLibrary library;
    if (!loadLibraryForKey(library, options.directory, key).loaded) {
        err << "zrk: " << kCannotLoadLibrary << '\n';
        return 1;
    }
    const HitList list = library.lookupHits(key, session.tree.fileName);
    for (const LibraryHit& hit : list.rows)
        out << hit.result() << '\t' << hit.sidePlayed() << '\t' << hit.directory() << hit.name()
            << '\t' << hit.nodeId << '\n';
    return 0;
}

// One line per move played next: the move, games, White wins, draws, Black wins, unfinished,
// the score of the side to move, and the games in which I played that side with my wins, draws
// and losses in them.
int tree(const LibraryOptions& options, std::ostream& out, std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!positionOf(options, session, ui, err)) return 1;
    PositionLibrary library;
    LoadResult result;
    if (!load(library, options.directory, result, err)) return 1;
    OpeningTree openingTree;
    openingTree.build(treeSourceOf(library));
    const PositionTree tree =
        openingTree.treeOf(session.position(), library, session.tree.fileName);
    for (const TreeMove& m : tree.moves)
        out << m.shortMove << '\t' << m.games << '\t' << m.whiteWins << '\t' << m.draws << '\t'
            << m.blackWins << '\t' << m.unfinished << '\t' << m.scoreText(tree.whiteToMove) << '\t'
            << m.myGames << '\t' << m.myWins << '\t' << m.myDraws << '\t' << m.myLosses << '\n';
    return 0;
}

// The options every library command takes, and those of creation or of a position.
void directoryOption(CLI::App& command, LibraryOptions& options) {
    command
        .add_option("--dir", options.directory,
                    "The directory of the collection, which holds the library files.")
        ->type_name("DIR")
        ->default_str("the current directory");
}

void depthOption(CLI::App& command, LibraryOptions& options) {
    command
        .add_option("--depth", options.depthText, "The number of half-moves of each game indexed.")
        ->type_name("N")
        ->default_str(std::to_string(kDefaultAnalysisDepth + 1))
        ->check(CLI::Validator(
            [](std::string& value) {
                long n = 0;
                return readNumber(value, n) && !depthEntry(value).invalid
                           ? std::string()
                           : "--depth takes a number of half-moves of 1 or more";
            },
            "", "depth"));
}

void positionOptions(CLI::App& command, LibraryOptions& options) {
    CLI::Option* file =
        command
            .add_option("FILE.zrk", options.path,
                        "The game file whose position is asked about, at the end of its Game line "
                        "or at --node.")
            ->default_str("none, --fen gives the position");
    CLI::Option* node = addNodeOption(command, options.nodeText);
    CLI::Option* fen = addFenOption(command, options.fen)->excludes(file)->excludes(node);
    node->needs(file);
    fen->each([&options](const std::string&) { options.fenGiven = true; });
    node->each(
        [&options](const std::string& id) { options.node = static_cast<NodeId>(std::stol(id)); });
}

// The directory as an absolute path without a slash at its end, and the depth as a number.
void settle(LibraryOptions& options) {
    std::error_code ec;
    options.directory = options.directory.empty()
                            ? fs::current_path(ec).string()
                            : fs::absolute(options.directory, ec).lexically_normal().string();
    while (options.directory.size() > 1 && options.directory.back() == '/')
        options.directory.pop_back();
    if (!options.depthText.empty()) options.depth = *depthEntry(options.depthText).analysisDepth;
}

} // namespace

// zrk library COMMAND: the position library of the collection in the directory (the current one
// unless --dir names another), in its two files there.
VerbWork libraryCommand(CLI::App& app) {
    auto options = std::make_shared<LibraryOptions>();
    app.require_subcommand(1);
    CLI::App* create = app.add_subcommand(
        "create", "Indexes every game of the collection and prints the games left out and the "
                  "summary.");
    depthOption(*create, *options);
    directoryOption(*create, *options);
    CLI::App* load = app.add_subcommand(
        "load", "Prints the summary of the library and the games changed since it was made.");
    directoryOption(*load, *options);
    CLI::App* hits = app.add_subcommand(
        "hits", "Prints one line per game in which the position occurred: result, side played, "
                "path, node id.");
    positionOptions(*hits, *options);
    directoryOption(*hits, *options);
    CLI::App* tree = app.add_subcommand(
        "tree", "Prints the opening tree of the position: a line per move played next in the "
                "library's games, most played first.");
    positionOptions(*tree, *options);
    directoryOption(*tree, *options);
    CLI::App* update = app.add_subcommand(
        "update", "Writes what create would, reading only the games changed or added since.");
    depthOption(*update, *options);
    directoryOption(*update, *options);
    return [=](std::ostream& out, std::ostream& err) {
        settle(*options);
        if (create->parsed()) return zrk::cli::create(*options, false, out, err);
        if (update->parsed()) return zrk::cli::create(*options, true, out, err);
        if (load->parsed()) return loadVerb(*options, out, err);
        if (hits->parsed()) return zrk::cli::hits(*options, out, err);
        return zrk::cli::tree(*options, out, err);
    };
}

} // namespace zrk::cli
