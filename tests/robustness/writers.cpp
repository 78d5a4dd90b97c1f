/*
 * Supplies the rows that the robustness tests run. A row pairs a prepare function, which fills an
 * empty directory through an absolute path, with a write that runs in a child process inside that
 * directory and so uses relative names. Writes go either through the program's own functions with
 * a scripted Ui or through the command line, and both ways end in a WorkResult that says whether
 * the write succeeded and what the user was told. The old files are built from fixed inputs,
 * because the tests prepare a row again for each kill point and compare the outcome with states
 * taken earlier. stateOf takes those snapshots, and looksLikeProgramFile judges files left over.
 */
#include "robustness/writers.h"

#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "correspondence/shortcut_texts.h"
#include "interchange/genius_file.h"
#include "interchange/html_board.h"
#include "mainwindow/bitmap_choice.h"
#include "mainwindow/board_bitmaps.h"
#include "platform/fake_file_dialog.h"
#include "platform/fake_ui.h"
#include "record/compression.h"
#include "record/game_file.h"
#include "record/game_file_fixtures.h"
#include "record/library_build.h"
#include "record/play_moves.h"
#include "record/settings.h"

namespace zrk::testing {

namespace fs = std::filesystem;

DirectoryState stateOf(const fs::path& directory) {
    DirectoryState state;
    std::error_code ec;
    // The error code stands in for exceptions: a directory that is missing or cannot be opened
    // gives an empty state, and an error on the way ends the walk with what was read so far.
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code ignored;
        // Folders are passed over, so an empty folder left behind does not show up in a state.
        if (!it->is_regular_file(ignored)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        // Binary reading keeps line ends as they are on disk, and the relative key, such as
        // sub/two.zrk, lets states taken before and after a new prepare be compared.
        state[fs::relative(it->path(), directory).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return state;
}

bool looksLikeProgramFile(const std::string& relativePath) {
    // No walk over a collection enters a hidden folder (a folder still being made).
    const fs::path folder = fs::path(relativePath).parent_path();
    // The folders on the way are tested, not the file's own name: .games.part/0001.ZRK is passed
    // over, while .x.zrk at the top still counts as a game.
    for (const fs::path& part : folder)
        if (part.string().starts_with(".") && part != "." && part != "..") return false;
    std::string name = fs::path(relativePath).filename().string();
    // Folding the ASCII letters lets 0001.ZRK match .zrk and LibFile1.dat match libfile1.dat; the
    // names compared below must therefore be in lower case.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto endsWith = [&](const char* tail) { return name.ends_with(tail); };
    return endsWith(".zrk") || endsWith(".bak") || endsWith(".gam") || endsWith(".pdf") ||
           name == "zaveroru.ini" || name == "shortcut.txt" || name == "libfile1.dat" ||
           name == "libfile2.dat";
}

namespace {

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes have been handed to
    // the system before the caller sets a time stamp or reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string oldGame() {
    return gameFileText({.moves = 6, .seed = 3});
}

// The caller decides success. The texts the Ui collected become the messages, which the tests
// require to be non-empty when a write is refused.
WorkResult fromUi(bool ok, const FakeUi& ui) {
    std::string messages;
    for (const std::string& text : ui.messages()) messages += text + "\n";
    return {ok, messages};
}

void playGame(Session& session) {
    // Long move texts keep the first column for the piece letter, so a pawn move starts with a
    // space. The session must be a new one, since the moves start from the initial position.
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

// Another one, with the moves given, for the position library.
std::string playedGame(std::initializer_list<const char*> moves) {
    FakeUi ui;
    Session session(ui);
    session.header.excludedFromLibrary = false;
    for (const char* move : moves) playLongMove(session, move);
    return gameFileText(session);
}

// A game of its own, different from the one on disk, saved as the Save command saves it.
WorkResult saveNewGame(const std::string& path, bool backups) {
    FakeUi ui;
    Session session(ui);
    session.settings.makeBakBackups = backups;
    playGame(session);
    const SaveOutcome outcome = saveGame(session, path);
    // This outcome gets its message here, in the place of the command that calls saveGame; for
    // other failures the messages are those already on the Ui.
    if (outcome == SaveOutcome::NotCreated) ui.message("Save was unsuccessful");
    return fromUi(outcome == SaveOutcome::Saved, ui);
}

WorkResult command(const cli::Arguments& args) {
    // What goes to out is dropped. A failing command must explain itself on err, or the tests
    // count it as a failure nobody is told of.
    std::ostringstream out, err;
    const int status = cli::runCommandLine(args, out, err);
    return {status == 0, err.str()};
}

void twoGamesToCompress(const fs::path& dir) {
    // Two games of different shape, under extensions of different case. With two files to write, a
    // kill can also fall after one is done and before the other.
    put(dir / "0001.ZRK", gameFileText({.moves = 40, .seed = 2}));
    put(dir / "0002.zrk", gameFileText({.moves = 30, .variations = 3, .seed = 5}));
}

// Three games with CR LF line ends, the last with a comment in braces, so that an import makes
// several files and can be cut short between them.
const char* const kThreeGames = "[Event \"One\"]\r\n[White \"A\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n\r\n"
                                "[Event \"Two\"]\r\n[White \"B\"]\r\n\r\n1. d4 d5 *\r\n\r\n"
                                "[Event \"Three\"]\r\n[White \"C\"]\r\n\r\n1. c4 {English} *\r\n";

// A bitmap set of its own in set.bmp, and the old default set in the directory.
void twoBitmapSets(const fs::path& dir) {
    for (const std::string_view name : kBitmapNames) {
        const std::string picture(100, name[0]); // larger than the full disk's limit
        // The new set lies in a folder that is itself called set.bmp. Old and new files have the
        // same length, 4 + 100 = 104 bytes, so comparing sizes alone would not tell them apart.
        put(dir / "set.bmp" / (std::string(name) + ".bmp"), "new " + picture);
        put(dir / (std::string(name) + ".BMP"), "old " + picture);
    }
}

// Game files of a collection, with one time stamp every time they are made, so that the library
// files that record it come out the same on every run.
void putGame(const fs::path& path, const std::string& bytes) {
    put(path, bytes);
    // The stamp has to follow the write, which would otherwise set the time to now.
    fs::last_write_time(path, fs::file_time_type(std::chrono::hours(24 * 365 * 30)));
}

void collection(const fs::path& dir) {
    putGame(dir / "one.zrk", playedGame({" d2-d4", " d7-d5", " c2-c4", " e7-e6"}));
    // The second game lies in a subfolder, so the library must be built by a walk that goes down
    // into folders.
    putGame(dir / "sub" / "two.zrk", playedGame({" e2-e4", " c7-c5", "Ng1-f3"}));
}

// A collection with its library, and a game added since.
void collectionWithLibrary(const fs::path& dir) {
    collection(dir);
    PositionLibrary library;
    // The library is made before three.zrk exists, which leaves the update something to add. The
    // path is the full one because prepare runs in the test's own process, not in the row's
    // directory.
    createLibrary(library, dir.string(), kDefaultAnalysisDepth);
    putGame(dir / "three.zrk", playedGame());
}

#ifdef ZRK_PRINT_VERB
// A PDF is stamped with the time it is made, so no two runs give the same bytes: a new one is
// recognised as whole by its start and its end.
bool wholePdf(const std::string& path, const std::string& bytes) {
    // The end mark has five characters and is looked for in the last eight bytes, which leaves
    // room for up to three more, such as a line end. A file cut short lacks the mark and is
    // refused.
    return path.ends_with(".pdf") && bytes.starts_with("%PDF-") &&
           bytes.find("%%EOF", bytes.size() > 8 ? bytes.size() - 8 : 0) != std::string::npos;
}
#endif

// 1. e4 e5 as the Genius program writes it.
std::string e4e5GeniusFile() {
    std::string bytes(6, '\0');
    bytes += "\xD8\x4C\x54\x5C\xC8\x54\x4C\xD8" + std::string(8, '\x44') + std::string(32, '\0') +
             std::string(8, '\x04') + "\x98\x0C\x14\x1C\x88\x14\x0C\x98";
    // The length is given because the bytes contain zeros: without it the string would end after
    // the first byte.
    bytes += std::string("\x02\x00\x09\x0E\x00", 5);
    return bytes;
}

} // namespace

const std::vector<Writer>& writers() {
    // Built at the first call and kept for the whole run. A name serves both as the test's name
    // and as its directory, so it must be unique and made of letters, digits or underscores.
    static const std::vector<Writer> all = {
        {"GameFileReplaced", [](const fs::path& d) { put(d / "game.zrk", oldGame()); },
         [] { return saveNewGame("game.zrk", false); }},
        {"GameFileNew", [](const fs::path&) {}, [] { return saveNewGame("new.zrk", false); }},
        {"GameFileWithBackups",
         [](const fs::path& d) {
             // An older backup is there too, so the write replaces two files. The pair below
             // rejects the state in which game.zrk is new while game.bak still holds the older
             // backup.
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
             // These values make the new text differ from the default settings on disk; the kill
             // test fails a row whose write changes nothing.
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
             // Drives the class directly, while the next row takes the same two games through the
             // command line.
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
        // Beside games and the hidden folder of an import that was cut short, which stays as it
        // is: the new folder is made under another hidden name.
        {"ZrkImportBesideALeftFolder",
         [](const fs::path& d) {
             put(d / "games.pgn", kThreeGames);
             put(d / "old.zrk", oldGame());
             // This file is in the state before and in the state after, so the test also checks
             // that its 40 bytes stay as they are.
             put(d / ".games.part" / "0001.ZRK", oldGame().substr(0, 40));
         },
         [] {
             return command({"import", "games.pgn"});
         }},
        // A new file beside others in a folder: written with no name, then linked to its own.
        {"GameFileNewBesideOthers",
         [](const fs::path& d) {
             put(d / "game.zrk", oldGame());
             // A backup without its game. Backups are on, but there is no older new.zrk to keep,
             // so the row needs no ordered pair.
             put(d / "new.bak", oldGame());
         },
         [] { return saveNewGame("new.zrk", true); }},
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
        {"ShortcutFileReplaced",
         [](const fs::path& d) { put(d / "ShortCut.TXT", "Good move\r\nWell played\r\n"); },
         [] {
             FakeUi ui;
             // The list is read from the file that is about to be replaced, so the new file
             // carries the old entries and one more.
             ShortcutList list = readShortcutFile(".");
             list.insert("Interesting");
             return fromUi(writeShortcutFile(list, ".", ui), ui);
         }},
        {"LibraryUpdate", collectionWithLibrary,
         [] {
             PositionLibrary library;
             const CreationResult result = updateLibrary(library, ".", kDefaultAnalysisDepth);
             // No Ui takes part here: an empty writeError means success, and its text is the
             // message otherwise.
             return WorkResult{result.writeError.empty(), result.writeError};
         }},
        {"ZrkLibraryCreate",
         [](const fs::path& d) {
             collection(d);
             put(d / "LibFile1.dat", "an old library's first file");
             put(d / "LibFile2.dat", "an old library's second file");
         },
         [] {
             return command({"library", "create"});
         }},
        {"GeniusExportReplaced", [](const fs::path& d) { put(d / "out.gam", e4e5GeniusFile()); },
         [] {
             FakeUi ui;
             Session session(ui);
             playGame(session);
             GeniusFiles genius;
             return fromUi(exportGenius(session, genius, "out.gam"), ui);
         }},
        {"GamePageReplaced", [](const fs::path& d) { put(d / "game.html", "an old page"); },
         [] {
             FakeUi ui;
             Session session(ui);
             playGame(session);
             FakeFileDialog dialogs;
             // The file name and the answer are queued before the call, because nobody can answer
             // a dialog in the child process.
             dialogs.scriptSave("game.html");
             ui.script({Answer::Yes});
             return fromUi(saveHtmlBoardPage(session, dialogs), ui);
         }},
        {"ZrkGeniusExportNew", [](const fs::path& d) { put(d / "game.zrk", playedGame()); },
         [] {
             return command({"genius", "export", "game.zrk", "out.gam"});
         }},
        {"ZrkGeniusImport", [](const fs::path& d) { put(d / "open.gam", e4e5GeniusFile()); },
         [] {
             return command({"genius", "import", "open.gam"});
         }},
        {"ZrkDetailsSetWithBackups",
         [](const fs::path& d) {
             Settings settings;
             // The command below has no argument for backups, so they are turned on by the
             // settings file in its working directory.
             settings.makeBakBackups = true;
             put(d / "ZAVERORU.INI", settingsFileText(settings));
             put(d / "game.zrk", playedGame());
             put(d / "game.bak", oldGame());
         },
         [] {
             return command(
                 {"details", "game.zrk", "--set", "white=Smith", "--set", "tournament=Final"});
         },
         {{"game.zrk", "game.bak"}}},
        {"ZrkMergeInto",
         [](const fs::path& d) {
             put(d / "a.zrk", playedGame());
             // Shares its first three plies with a.zrk and then parts from it, Ng8-f6 against
             // Nb8-c6, so the merged game has a branch.
             put(d / "b.zrk", playedGame({" e2-e4", " e7-e5", "Ng1-f3", "Ng8-f6"}));
             put(d / "out.zrk", oldGame());
         },
         [] {
             return command({"merge", "a.zrk", "b.zrk", "--into", "out.zrk"});
         }},
#ifdef ZRK_PRINT_VERB
        // Only the build with windows prints.
        {"ZrkPrintPdf",
         [](const fs::path& d) {
             put(d / "game.zrk", playedGame());
             put(d / "out.pdf", "%PDF-1.4 an old printout, cut short\n");
         },
         [] {
             // The two empty braces after this function hold the places of ordered and
             // knownFaults, so that wholePdf lands in wholeNew.
             return command({"print", "game.zrk", "--pdf", "out.pdf"});
         },
         {},
         {},
         wholePdf},
#endif
    };
    return all;
}

} // namespace zrk::testing
