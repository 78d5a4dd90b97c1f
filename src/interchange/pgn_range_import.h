#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/pgn_import.h"
#include "interchange/pgn_scanner.h"
#include "record/session.h"

namespace zrk {

class PgnFile;

// Reads game n of the file into the session as a new game from the initial position: the details
// from its tags alone (importedGameHeader), the game's file name made from the first 60
// characters of its row's details, the text imported, and the library exclusion set as asked.
// The game's text is read as UTF-8 when it is UTF-8 throughout, else as Windows-1252.
ImportResult importGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                        const ImportOptions& options = {});
// The same for a game already cut out of its file.
ImportResult importScannedGame(Session& session, const ScannedGame& game, bool excludeFromLibrary,
                               const ImportOptions& options = {});

// Writes the session's game to a file; false when nothing was written.
using GameWriter = std::function<bool(Session& session, const std::string& path)>;

// The number of a multiple import's game file: 0001.ZRK, 0123.ZRK.
std::string numberedGameFileName(int number);

// A game number typed into the range boxes; nothing when the text is no integer.
std::optional<int> parseGameNumber(std::string_view text);

struct RangeImportRequest {
    std::string firstGame = "1"; // as typed
    std::string lastGame;
    std::string parentDir = "."; // the start directory
    std::string folderName;      // the new folder below parentDir
    // The folder must lie below parentDir: no absolute path, no ".." step. The window's folder
    // box sets it; a path given on the command line is the user's own.
    bool folderBelowParent = false;
    bool excludeFromLibrary = true;
    ImportOptions import; // how each game is read (variations, ...)
    // Called before each game with its number (the dialog shows it in its caption).
    std::function<void(int number)> beforeGame;
    // Called after each game with what happened to it.
    std::function<void(const struct RangeGameReport& game)> afterGame;
    // Without it the report keeps no line per game (a batch of a million games reports each
    // through afterGame).
    bool keepReports = true;
    // Above 1, the games are imported and written on that many threads, each with a session of
    // its own that starts with this session's settings, notation and modes; they are still
    // reported one after the other, in order, on the calling thread, with their messages, and
    // the session keeps its own game. The writer must then be safe to call on several threads
    // at once. A session with a library or a display imports one game after the other.
    int threads = 1;
};

struct RangeGameReport {
    int number = 0;
    std::string path;     // the file written
    bool written = false; // false too for a game refused before its moves (a bad FEN)
    ImportResult import;
};

struct RangeImportReport {
    bool started = false; // false after "Invalid range of Game numbers" or the folder message
    std::string folder;
    // False when the folder's name was taken while the games were written: they are then in
    // the hidden folder named by folder.
    bool folderPlaced = true;
    // A file read to its end (one not counted first) held no game from the first on: nothing
    // was made.
    bool noGames = false;
    // False when the file could not be read to its end: the games read are then in the hidden
    // folder named by folder, or, when none was read, nothing was made.
    bool readWhole = true;
    std::vector<RangeGameReport> games;
};

// Imports games first to last of the file, each into a file of a new folder (0001.ZRK onward,
// by game number), written by write; a file not counted (PgnFile::openUncounted) is read once,
// from the first game to its end, whatever lastGame says. The range is checked first ("Invalid
// range of Game numbers"), then the folder is made ("Could not create a new subdir/folder " +
// path + " : Already exists?"), for a file not counted at its first game. A game that stops
// early is written with the moves read; a game refused before its first move (a FEN the rules
// cannot play from) is not written. The games are read from the file one at a time.
RangeImportReport importRange(Session& session, const PgnFile& file,
                              const RangeImportRequest& request, const GameWriter& write);

} // namespace zrk
