#include "interchange/pgn_range_import.h"

#include "interchange/pgn_file.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "interchange/pgn_import_threads.h"
#include "platform/atomic_file.h"
#include "platform/unicode_text.h"
#include "record/settings.h"

namespace zrk {

namespace {

constexpr size_t kMaxGameFileNameFromDetails = 60;
// The games written between two syncs of a range import's folder while it is written.
constexpr int kSyncEvery = 2000;

} // namespace

namespace {

ImportResult importGameOfFile(Session& session, std::string_view details, int number, bool utf8,
                              std::string_view text, bool excludeFromLibrary,
                              const ImportOptions& options) {
    // A new game from the initial position; the caller has dealt with unsaved work.
    session.tree.setUpStart = false;
    session.startNewTree(false);
    session.header = importedGameHeader(excludeFromLibrary);
    session.tree.fileName = safeFileName(cutToCharacters(details, kMaxGameFileNameFromDetails));
    ImportOptions fileOptions = options;
    // The scan has found out whether this game alone reads as UTF-8; one that does not is
    // Windows-1252.
    fileOptions.detectUtf8 = utf8;
    fileOptions.lineComments = true;
    if (fileOptions.gameNumber == 0) fileOptions.gameNumber = number;
    ImportResult result = importGameText(session, text, fileOptions);
    // A game that says whether it is left out of the library ([ZrkLibrary]) keeps its word.
    if (!result.libraryTagRead) session.header.excludedFromLibrary = excludeFromLibrary;
    return result;
}

// A relative path without a ".." step stays below the directory it is taken from.
bool leavesItsParent(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.has_root_path()) return true;
    for (const std::filesystem::path& part : path)
        if (part == "..") return true;
    return false;
}

} // namespace

ImportResult importScannedGame(Session& session, const ScannedGame& game, bool excludeFromLibrary,
                               const ImportOptions& options) {
    return importGameOfFile(session, game.row.details, std::atoi(game.row.number.c_str()),
                            game.row.utf8, game.text, excludeFromLibrary, options);
}

ImportResult importGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                        const ImportOptions& options) {
    const bool inList = n >= 1 && n <= file.gameCount();
    const std::string text = inList ? file.rawGameText(n) : std::string();
    const PgnListRow* row = inList ? &file.rows()[static_cast<size_t>(n)] : nullptr;
    return importGameOfFile(session, row ? std::string_view(row->details) : std::string_view(),
                            inList ? n : 0, row && row->utf8, text, excludeFromLibrary, options);
}

std::string numberedGameFileName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits + ".ZRK";
}

std::optional<int> parseGameNumber(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text = text.substr(start, text.find_last_not_of(' ') - start + 1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

RangeImportReport importRange(Session& session, const PgnFile& file,
                              const RangeImportRequest& request, const GameWriter& write) {
    RangeImportReport report;
    const std::optional<int> first = parseGameNumber(request.firstGame);
    // A file that was not counted is read to its end.
    const bool toTheEnd = !file.counted();
    const std::optional<int> last =
        toTheEnd ? std::optional<int>(INT_MAX) : parseGameNumber(request.lastGame);
    if (!first || !last || *first < 1 || *last < *first ||
        (!toTheEnd && *last > file.gameCount())) {
        session.ui().message("Invalid range of Game numbers");
        return report;
    }

    namespace fs = std::filesystem;
    std::error_code error;
    if (request.folderBelowParent && leavesItsParent(request.folderName)) {
        session.ui().message("Could not create a new subdir/folder " + request.folderName +
                             " : it must lie below " + request.parentDir);
        return report;
    }
    const fs::path folder = fs::path(request.parentDir) / request.folderName;
    auto cannotCreate = [&](const fs::path& path) {
        session.ui().message("Could not create a new subdir/folder " +
                             fs::absolute(path, error).lexically_normal().string() +
                             " : Already exists?");
    };
    // The games are written into a hidden folder beside the new one, which takes the new name
    // once every game is in it: a run cut short leaves no folder of half the games. A file read
    // to its end has the folder made at its first game, so a file of no games makes none.
    std::optional<PendingFolder> pending;
    fs::path hidden;
    bool folderRefused = false;
    auto makeFolder = [&] {
        if (!request.folderName.empty()) pending.emplace(folder.string());
        if (!pending || !pending->made()) {
            cannotCreate(folder);
            folderRefused = true;
            return false;
        }
        report.started = true;
        report.folder = folder.string();
        hidden = pending->hiddenPath();
        return true;
    };
    if (!toTheEnd && !makeFolder()) return report;

    // The new files are synced to the disk together when the folder takes its name, not one by
    // one.
    Session::ModeScope batchWrites(session, {.deferSync = true, .hiddenFolder = true});
    // The lists are written out once, for the last game, after the loop.
    ImportOptions options = request.import;
    options.finalLists = false;
    // A game may bring its own notation and board view ([ZrkDisplay]); the next one is read in
    // the language asked for.
    const NotationStyle style = session.style();
    const ViewOrientation orientation = session.orientation();
    // Imports game.number into s and writes it; scanned is null when the file's list is at hand
    // and the game is read by number.
    auto importAndWrite = [&](Session& s, RangeGameReport& game, const ScannedGame* scanned) {
        game.import = scanned
                          ? importScannedGame(s, *scanned, request.excludeFromLibrary, options)
                          : importGame(s, file, game.number, request.excludeFromLibrary, options);
        s.tree.fileName = numberedGameFileName(game.number);
        game.path = (folder / s.tree.fileName).string();
        if (!game.import.refused) game.written = write(s, (hidden / s.tree.fileName).string());
        s.setStyle(style);
        s.setOrientation(orientation);
    };
    std::string lastWritten; // the real path of the last game, when it was written
    int written = 0;
    auto reportGame = [&](RangeGameReport& game) {
        lastWritten = game.written ? game.path : std::string();
        if (game.written) {
            updateRecentFiles(session.settings, game.path, session.quiet(), false);
            // The files written so far go to the disk while the next ones are written, so the
            // sync before the folder takes its name is short.
            if (++written % kSyncEvery == 0) pending->syncSoFar();
        }
        if (request.afterGame) request.afterGame(game);
        if (request.keepReports) report.games.push_back(std::move(game));
        session.ui().processEvents();
    };
    // The games are spread over threads, each with a session of its own, unless a library or a
    // display has to follow them in this session.
    const bool threaded = request.threads > 1 && !session.library() && !session.display();
    std::optional<ThreadedGameImport> workers;
    if (threaded)
        workers.emplace(session, request.threads, importAndWrite, [&](ThreadedGameOutcome& done) {
            if (request.beforeGame) request.beforeGame(done.game.number);
            for (const std::string& message : done.messages) session.ui().message(message);
            if (done.failure) std::rethrow_exception(done.failure);
            reportGame(done.game);
        });
    auto importOne = [&](int number, const ScannedGame* scanned) {
        if (workers) {
            workers->add(number, scanned);
            return;
        }
        if (request.beforeGame) request.beforeGame(number);
        RangeGameReport game;
        game.number = number;
        importAndWrite(session, game, scanned);
        reportGame(game);
    };
    bool readWhole = true;
    if (!toTheEnd && static_cast<int>(file.rows().size()) == file.gameCount() + 1) {
        for (int number = *first; number <= *last; ++number) importOne(number, nullptr);
    } else {
        // A file opened without its list is read as a stream: once more after it was counted,
        // or once, when it was not.
        int number = 0;
        readWhole = file.forEachGame([&](const ScannedGame& scanned) {
            ++number;
            if (number < *first) return true;
            if (!report.started && !makeFolder()) return false;
            importOne(number, &scanned);
            return number < *last;
        });
    }
    if (workers) workers->finish();
    if (!report.started) {
        // A file read to its end with no game from the first on, or no folder made for them.
        report.noGames = readWhole && !folderRefused;
        report.readWhole = readWhole;
        return report;
    }
    batchWrites.end();
    if (!readWhole) {
        // The file could not be read to its end: the games read stay where they are.
        report.readWhole = report.folderPlaced = false;
        report.folder = hidden.string();
    } else if (!pending->commit()) {
        // Something has taken the name meanwhile: the games stay where they are.
        report.folderPlaced = false;
        report.folder = hidden.string();
        cannotCreate(folder);
        session.ui().message("The games are in " +
                             fs::absolute(hidden, error).lexically_normal().string());
    } else if (!lastWritten.empty() && !threaded) {
        // The board's game is the last one written, now under the folder's own name.
        session.tree.fileName = lastWritten;
    }
    session.computeLegalMoves();
    return report;
}

} // namespace zrk
