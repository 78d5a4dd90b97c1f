#include "robustness/writers.h"

#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "mainwindow/bitmap_choice.h"
#include "mainwindow/board_bitmaps.h"
#include "platform/fake_ui.h"
#include "record/compression.h"
#include "record/game_file.h"
#include "record/game_file_fixtures.h"
#include "record/play_moves.h"
#include "record/settings.h"

namespace zrk::testing {

namespace fs = std::filesystem;

DirectoryState stateOf(const fs::path& directory) {
    DirectoryState state;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        state[fs::relative(it->path(), directory).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return state;
}

bool looksLikeProgramFile(const std::string& relativePath) {
    std::string name = fs::path(relativePath).filename().string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto endsWith = [&](const char* tail) { return name.ends_with(tail); };
    return endsWith(".zrk") || endsWith(".bak") || name == "zaveroru.ini";
}

namespace {

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string oldGame() {
    return gameFileText({.moves = 6, .seed = 3});
}

WorkResult fromUi(bool ok, const FakeUi& ui) {
    std::string messages;
    for (const std::string& text : ui.messages()) messages += text + "\n";
    return {ok, messages};
}

void playGame(Session& session) {
    for (const char* move : {" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5"})
        playLongMove(session, move);
    session.header.comment = "a game saved under a kill";
}

// A game the program can load, as the program writes it.
std::string playedGame() {
    FakeUi ui;
    Session session(ui);
    playGame(session);
    return gameFileText(session);
}

// A game of its own, different from the one on disk, saved as the Save command saves it.
WorkResult saveNewGame(const std::string& path, bool backups) {
    FakeUi ui;
    Session session(ui);
    session.settings.makeBakBackups = backups;
    playGame(session);
    const SaveOutcome outcome = saveGame(session, path);
    if (outcome == SaveOutcome::NotCreated) ui.message("Save was unsuccessful");
    return fromUi(outcome == SaveOutcome::Saved, ui);
}

WorkResult command(const cli::Arguments& args) {
    std::ostringstream out, err;
    const int status = cli::runCommandLine(args, out, err);
    return {status == 0, err.str()};
}

void twoGamesToCompress(const fs::path& dir) {
    put(dir / "0001.ZRK", gameFileText({.moves = 40, .seed = 2}));
    put(dir / "0002.zrk", gameFileText({.moves = 30, .variations = 3, .seed = 5}));
}

const char* const kThreeGames = "[Event \"One\"]\r\n[White \"A\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n\r\n"
                                "[Event \"Two\"]\r\n[White \"B\"]\r\n\r\n1. d4 d5 *\r\n\r\n"
                                "[Event \"Three\"]\r\n[White \"C\"]\r\n\r\n1. c4 {English} *\r\n";

// A bitmap set of its own in set.bmp, and the old default set in the directory.
void twoBitmapSets(const fs::path& dir) {
    for (const std::string_view name : kBitmapNames) {
        const std::string picture(100, name[0]); // larger than the full disk's limit
        put(dir / "set.bmp" / (std::string(name) + ".bmp"), "new " + picture);
        put(dir / (std::string(name) + ".BMP"), "old " + picture);
    }
}

} // namespace

const std::vector<Writer>& writers() {
    static const std::vector<Writer> all = {
        {"GameFileReplaced", [](const fs::path& d) { put(d / "game.zrk", oldGame()); },
         [] { return saveNewGame("game.zrk", false); }},
        {"GameFileNew", [](const fs::path&) {}, [] { return saveNewGame("new.zrk", false); }},
        {"GameFileWithBackups",
         [](const fs::path& d) {
             put(d / "game.zrk", oldGame());
             put(d / "game.bak", gameFileText({.moves = 3, .seed = 9}));
         },
         [] { return saveNewGame("game.zrk", true); },
         {{"game.zrk", "game.bak"}}},
        {"GameFileFirstBackup",
         [](const fs::path& d) { put(d / "game.zrk", oldGame()); },
         [] { return saveNewGame("game.zrk", true); },
         {{"game.zrk", "game.bak"}}},
        {"SettingsFileReplaced",
         [](const fs::path& d) {
             Settings old;
             put(d / "ZAVERORU.INI", settingsFileText(old));
         },
         [] {
             FakeUi ui;
             Settings changed;
             changed.makeBakBackups = true;
             changed.ownName = "Smith";
             changed.analysisDepth = 7;
             return fromUi(writeSettingsFile(changed, ".", ui), ui);
         }},
        {"SettingsFileNew", [](const fs::path&) {},
         [] {
             FakeUi ui;
             return fromUi(writeSettingsFile(Settings(), ".", ui), ui);
         }},
        {"DirectoryCompression", twoGamesToCompress,
         [] {
             FakeUi ui;
             DirectoryCompression compression(ui);
             const CompressionReport report = compression.run(".", *listGameFiles("."));
             return fromUi(report.failures == 0, ui);
         }},
        {"ZrkCompress", twoGamesToCompress,
         [] {
             return command({"compress", "."});
         }},
        {"DefaultBitmaps", twoBitmapSets,
         [] {
             FakeUi ui;
             return fromUi(installDefaultBitmaps("set.bmp", ".", ui), ui);
         }},
        {"ZrkImport", [](const fs::path& d) { put(d / "games.pgn", kThreeGames); },
         [] {
             return command({"import", "games.pgn"});
         }},
        {"ZrkCheckRewriteReplaced",
         [](const fs::path& d) {
             put(d / "in.zrk", playedGame());
             put(d / "out.zrk", oldGame());
         },
         [] {
             return command({"check", "in.zrk", "--rewrite", "out.zrk"});
         }},
        {"ZrkCheckRewriteNew", [](const fs::path& d) { put(d / "in.zrk", playedGame()); },
         [] {
             return command({"check", "in.zrk", "--rewrite", "out.zrk"});
         }},
    };
    return all;
}

} // namespace zrk::testing
