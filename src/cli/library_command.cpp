#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <unistd.h>

#include "cli/commands.h"
#include "cli/game_loading.h"
#include "cli/position_options.h"
#include "platform/console_ui.h"
#include "platform/cp1252.h"
#include "record/library_build.h"
#include "record/opening_tree.h"

namespace zrk::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: zrk library create [--depth N] | load | hits (--fen FEN | FILE.zrk [--node ID]) | "
    "tree (--fen FEN | FILE.zrk [--node ID]) | update [--depth N], each with [--dir DIR]\n";

bool readNumber(const std::string& text, long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The options every library verb takes: the collection's directory, the depth of a creation.
struct LibraryOptions {
    std::string directory;
    int depth = kDefaultAnalysisDepth;
};

// Takes --dir and --depth out of the arguments. False, with the reason on err, for a bad one.
bool takeOptions(Arguments& args, LibraryOptions& options, bool depthAllowed, std::ostream& err) {
    std::error_code ec;
    options.directory = fs::current_path(ec).string();
    for (size_t i = 0; i < args.size();) {
        const bool dir = args[i] == "--dir", depth = args[i] == "--depth";
        if (!dir && !(depth && depthAllowed)) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "zrk: " << args[i] << " needs a value\n";
            return false;
        }
        const std::string value = args[i + 1];
        if (dir) {
            options.directory = fs::absolute(value, ec).lexically_normal().string();
            while (options.directory.size() > 1 && options.directory.back() == '/')
                options.directory.pop_back();
        } else {
            long n = 0;
            const DepthEntry entry = depthEntry(value);
            if (!readNumber(value, n) || entry.invalid) {
                err << "zrk: --depth takes a number of half-moves of 1 or more\n";
                return false;
            }
            options.depth = *entry.analysisDepth;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    }
    return true;
}

bool noneLeft(const Arguments& args, std::ostream& err) {
    if (args.empty()) return true;
    err << "zrk: unexpected argument '" << args.front() << "'\n";
    return false;
}

// Games done on standard error, only for a person watching a terminal.
CreationHooks progressHooks(std::ostream& err) {
    CreationHooks hooks;
    if (::isatty(STDERR_FILENO))
        hooks.gauge = [&err](int percent) {
            err << "\rIndexing games: " << percent << "%" << std::flush;
        };
    return hooks;
}

int create(Arguments args, bool update, std::ostream& out, std::ostream& err) {
    LibraryOptions options;
    if (!takeOptions(args, options, true, err) || !noneLeft(args, err)) return 1;
    PositionLibrary library;
    const CreationHooks hooks = progressHooks(err);
    const CreationResult result =
        update ? updateLibrary(library, options.directory, options.depth, hooks)
               : createLibrary(library, options.directory, options.depth, hooks);
    if (hooks.gauge) err << '\n';
    for (const std::string& line : result.report) out << cp1252ToUtf8(line) << '\n';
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

int loadVerb(Arguments args, std::ostream& out, std::ostream& err) {
    LibraryOptions options;
    if (!takeOptions(args, options, false, err) || !noneLeft(args, err)) return 1;
    PositionLibrary library;
    LoadResult result;
    if (!load(library, options.directory, result, err)) return 1;
    out << library.summary() << '\n';
    for (const std::string& name : result.omitted) out << "omitted\t" << name << '\n';
    return 0;
}

// The position a verb is asked about: a FEN, or a game file at the end of its Game line or at a
// node. False, with the reason on err, when it cannot be had.
bool positionOf(Arguments& args, Session& session, ConsoleUi& ui, std::ostream& err) {
    const size_t before = args.size();
    if (!applyFenOption(args, session, err)) return false;
    const bool fen = args.size() != before;
    std::optional<NodeId> node;
    std::string path;
    for (size_t i = 0; i < args.size(); ++i) {
        long id = 0;
        if (args[i] == "--node" && i + 1 < args.size() && !fen) {
            if (!readNumber(args[++i], id)) {
                err << "zrk: --node takes a move id\n";
                return false;
            }
            node = static_cast<NodeId>(id);
        } else if (path.empty() && !fen && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            err << "zrk: unexpected argument '" << args[i] << "'\n";
            return false;
        }
    }
    if (!fen && path.empty()) {
        err << kUsage;
        return false;
    }
    if (!fen) {
        // The library names its games by their full paths; so is the game given, so that it is
        // not its own hit.
        std::error_code ec;
        path = fs::absolute(path, ec).lexically_normal().string();
        if (!loadGameFile(session, ui, path, err)) return false;
        if (node && !session.findById(*node)) return false;
    }
    return true;
}

int hits(Arguments args, std::ostream& out, std::ostream& err) {
    LibraryOptions options;
    if (!takeOptions(args, options, false, err)) return 1;
    ConsoleUi ui(err);
    Session session(ui);
    if (!positionOf(args, session, ui, err)) return 1;
    // Only what the one look-up needs is loaded.
    const PositionKey key = positionKey(session.position);
    PositionLibrary library;
    if (!loadLibraryForKey(library, options.directory, key).loaded) {
        err << "zrk: " << kCannotLoadLibrary << '\n';
        return 1;
    }
    const HitList list = library.lookupHits(key, session.tree.fileName);
    for (const LibraryHit& hit : list.rows)
        out << cp1252ToUtf8(hit.result()) << '\t' << hit.sidePlayed() << '\t' << hit.directory()
            << hit.name() << '\t' << hit.nodeId << '\n';
    return 0;
}

// One line per move played next: the move, games, White wins, draws, Black wins, unfinished,
// the score of the side to move, and the games in which I played that side with my wins, draws
// and losses in them.
int tree(Arguments args, std::ostream& out, std::ostream& err) {
    LibraryOptions options;
    if (!takeOptions(args, options, false, err)) return 1;
    ConsoleUi ui(err);
    Session session(ui);
    if (!positionOf(args, session, ui, err)) return 1;
    PositionLibrary library;
    LoadResult result;
    if (!load(library, options.directory, result, err)) return 1;
    OpeningTree openingTree;
    openingTree.build(treeSourceOf(library));
    const PositionTree tree = openingTree.treeOf(session.position, library, session.tree.fileName);
    for (const TreeMove& m : tree.moves)
        out << m.shortMove << '\t' << m.games << '\t' << m.whiteWins << '\t' << m.draws << '\t'
            << m.blackWins << '\t' << m.unfinished << '\t' << m.scoreText(tree.whiteToMove) << '\t'
            << m.myGames << '\t' << m.myWins << '\t' << m.myDraws << '\t' << m.myLosses << '\n';
    return 0;
}

} // namespace

// zrk library VERB: the position library of the collection in the directory (the current one
// unless --dir names another), in its two files there.
int libraryCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 1;
    }
    const Arguments rest(args.begin() + 1, args.end());
    if (args[0] == "create") return create(rest, false, out, err);
    if (args[0] == "update") return create(rest, true, out, err);
    if (args[0] == "load") return loadVerb(rest, out, err);
    if (args[0] == "hits") return hits(rest, out, err);
    if (args[0] == "tree") return tree(rest, out, err);
    err << "zrk: unknown library command '" << args[0] << "'\n" << kUsage;
    return 1;
}

} // namespace zrk::cli
