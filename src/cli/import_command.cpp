#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <thread>

#include "cli/commands.h"
#include "cli/pgn_paths.h"
#include "cli/verb_options.h"
#include "interchange/pgn_file.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"

namespace zrk::cli {

namespace {

bool readLanguage(const std::string& letter, Language& language) {
    if (letter == "E")
        language = Language::English;
    else if (letter == "S")
        language = Language::Spanish;
    else if (letter == "F")
        language = Language::French;
    else if (letter == "G")
        language = Language::German;
    else
        return false;
    return true;
}

// The messages go to standard error as they come and are not kept: a batch of a million games
// must not hold them all.
class StreamUi : public QuietUi {
public:
    explicit StreamUi(std::ostream& err) : err_(err) {}
    void message(const std::string& text) override { err_ << text << '\n'; }

private:
    std::ostream& err_;
};

std::string gamesText(int count) {
    return std::to_string(count) + (count == 1 ? " game" : " games");
}

// The games are imported and written on a thread a core, up to four: past that the threads only
// wait for one another at the folder, which takes one new file at a time.
int importThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1U, 4U));
}

// The command line of zrk import.
struct ImportArguments {
    std::string pgnPath, folder, range, languageLetter = "E";
    bool library = false;
    bool variations = false;
};

} // namespace

// zrk import FILE.pgn: the games of a PGN file, each into a numbered game file (0001.ZRK onward)
// of a new folder below the current directory. One line per game: its number, the file written,
// the moves imported and, when the import stopped early, the importer's message, separated by
// TABs, then what could not be kept as the text gave it. A game that cannot be imported at all
// is listed as "not imported" with the reason. The file is read as a stream, once (twice for a
// range or a compressed file: to count the games, then to import them), so memory stays small
// whatever its size; the games are imported and written on several threads but reported in
// order, each after its own messages. Standard error ends with "N games imported, K stopped
// early" (and the games with text cut and those not imported); the exit status is 1 when any
// game stopped early, lost text or was not written.
static int importGames(const ImportArguments& arguments, std::ostream& out, std::ostream& err) {
    const std::string &pgnPath = arguments.pgnPath, &folder = arguments.folder,
                      &range = arguments.range;
    const bool library = arguments.library, variations = arguments.variations;
    Language language = Language::English;
    readLanguage(arguments.languageLetter, language);

    QuietUi quiet;
    // Every game of a plain file is imported as the file is read, once; a range needs the games
    // counted first.
    const PgnFile file = range.empty() ? PgnFile::openUncounted(pgnPath, quiet)
                                       : PgnFile::open(pgnPath, quiet, false);
    if (reportPgnFailure(file.failure(), pgnPath, err)) return 1;
    if (file.counted() && file.gameCount() == 0) {
        err << "No games in " << pgnPath << '\n';
        return 1;
    }

    RangeImportRequest request;
    request.folderName = folder.empty() ? pgnFileStem(pgnPath) : folder;
    const std::filesystem::path parent = std::filesystem::path(request.folderName).parent_path();
    std::error_code error;
    if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
        err << "zrk: the folder " << parent.string() << " for --into does not exist\n";
        return 1;
    }
    request.excludeFromLibrary = !library;
    request.import.variations = variations;
    request.keepReports = false;
    request.threads = importThreads();
    if (range.empty()) {
        if (file.counted()) request.lastGame = std::to_string(file.gameCount());
    } else {
        const size_t dash = range.find('-');
        if (dash == std::string::npos) return usageError(err, "import", "--games takes FIRST-LAST");
        request.firstGame = range.substr(0, dash);
        request.lastGame = range.substr(dash + 1);
    }

    StreamUi ui(err);
    Session session(ui);
    session.setLanguage(language);
    session.settings.makeBakBackups = false; // every file is new
    int imported = 0, stopped = 0, cut = 0, refused = 0;
    bool allWritten = true;
    request.afterGame = [&](const RangeGameReport& game) {
        const ImportResult& result = game.import;
        out << game.number << '\t';
        if (result.refused) {
            // Nothing of it is written.
            out << "not imported\t" << result.stopMessage << '\n';
            ++refused;
            return;
        }
        out << std::filesystem::path(game.path).lexically_normal().string() << '\t'
            << result.movesImported;
        if (!result.stopMessage.empty())
            out << '\t' << result.stopMessage << " (" << result.stopPlace << ")";
        for (const std::string& note : result.notes) out << '\t' << note;
        out << '\n';
        ++imported;
        if (!result.stopMessage.empty())
            ++stopped;
        else if (result.textCut)
            ++cut;
        allWritten = allWritten && game.written;
    };
    const RangeImportReport report =
        importRange(session, file, request, [](Session& s, const std::string& path) {
            return saveGame(s, path) == SaveOutcome::Saved;
        });
    if (!report.started) {
        if (report.noGames) err << "No games in " << pgnPath << '\n';
        if (!report.readWhole) reportPgnFailure(PgnFile::Failure::Unreadable, pgnPath, err);
        return 1;
    }
    // "0 stopped early" only when nothing was lost.
    err << gamesText(imported) << " imported";
    if (stopped > 0 || (cut == 0 && refused == 0)) err << ", " << stopped << " stopped early";
    if (cut > 0) err << ", " << cut << " with text cut";
    if (refused > 0) err << ", " << refused << " not imported";
    err << '\n';
    if (!report.readWhole) {
        reportPgnFailure(PgnFile::Failure::Unreadable, pgnPath, err);
        err << "The games read are in "
            << std::filesystem::path(report.folder).lexically_normal().string() << '\n';
    }
    return report.folderPlaced && allWritten && stopped == 0 && cut == 0 && refused == 0 ? 0 : 1;
}

VerbWork importCommand(CLI::App& app) {
    auto arguments = std::make_shared<ImportArguments>();
    app.add_option("FILE.pgn", arguments->pgnPath, "The PGN file to import.")->required();
    app.add_option("--games", arguments->range,
                   "The games to import, by their numbers in the game list.")
        ->type_name("FIRST-LAST")
        ->default_str("every game");
    app.add_option("--into", arguments->folder,
                   "The new folder the game files go into; its parent folder must exist.")
        ->type_name("DIR")
        ->default_str("the PGN file's name without its extension");
    app.add_option("--language", arguments->languageLetter,
                   "The language of the piece letters of the game files: English, Spanish, "
                   "French or German.")
        ->type_name("LETTER")
        ->default_str("E")
        ->check(oneOf({"E", "S", "F", "G"}, "language"));
    app.add_flag("--library", arguments->library,
                 "Lets the position library take the games; without it they are left out.");
    app.add_flag("--variations", arguments->variations,
                 "Reads PGN variations, at every depth, as Variations of the tree with their "
                 "comments, instead of keeping them as comment text.");
    return [arguments](std::ostream& out, std::ostream& err) {
        return importGames(*arguments, out, err);
    };
}

} // namespace zrk::cli
