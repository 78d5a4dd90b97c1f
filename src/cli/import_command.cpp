#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "interchange/pgn_file.h"
#include "platform/console_ui.h"
#include "platform/cp1252.h"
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

int usage(std::ostream& err) {
    err << "usage: zrk import FILE.pgn [--games FIRST-LAST] [--into DIR] [--language E|S|F|G] "
           "[--library]\n";
    return 1;
}

} // namespace

// zrk import FILE.pgn: the games of a PGN file, each into a numbered game file (0001.ZRK onward)
// of a new folder below the current directory. One line per game: its number, the file written,
// the moves imported and, when the import stopped early, the importer's message, separated by
// TABs.
int importCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string pgnPath, folder, range;
    Language language = Language::English;
    bool library = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--games" && hasValue)
            range = args[++i];
        else if (a == "--into" && hasValue)
            folder = args[++i];
        else if (a == "--language" && hasValue) {
            if (!readLanguage(args[++i], language)) return usage(err);
        } else if (a == "--library")
            library = true;
        else if (a.rfind("--", 0) == 0 || !pgnPath.empty())
            return usage(err);
        else
            pgnPath = a;
    }
    if (pgnPath.empty()) return usage(err);

    ConsoleUi ui(err);
    const PgnFile file = PgnFile::open(pgnPath, ui);
    if (!ui.messages().empty()) return 1;

    RangeImportRequest request;
    request.folderName = folder.empty() ? std::filesystem::path(pgnPath).stem().string() : folder;
    request.excludeFromLibrary = !library;
    if (range.empty()) {
        request.lastGame = std::to_string(file.gameCount());
    } else {
        const size_t dash = range.find('-');
        if (dash == std::string::npos) return usage(err);
        request.firstGame = range.substr(0, dash);
        request.lastGame = range.substr(dash + 1);
    }

    Session session(ui);
    session.style.language = language;
    session.settings.makeBakBackups = false; // every file is new
    const RangeImportReport report =
        importRange(session, file, request, [](Session& s, const std::string& path) {
            return saveGame(s, path) == SaveOutcome::Saved;
        });
    if (!report.started) return 1;
    bool allWritten = true;
    for (const RangeGameReport& game : report.games) {
        out << game.number << '\t'
            << cp1252ToUtf8(std::filesystem::path(game.path).lexically_normal().string()) << '\t'
            << game.import.movesImported;
        if (!game.import.stopMessage.empty()) out << '\t' << cp1252ToUtf8(game.import.stopMessage);
        out << '\n';
        allWritten = allWritten && game.written;
    }
    return allWritten ? 0 : 1;
}

} // namespace zrk::cli
