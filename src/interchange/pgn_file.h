#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interchange/pgn_import.h"
#include "platform/ui.h"
#include "record/session.h"

namespace zrk {

// One row of the game list of a PGN file. Row 0 is the heading "#", "Line", "  Details"; every
// further row is a game: its number, the line that started it and the values of its tags.
struct PgnListRow {
    std::string number;
    std::string line;
    std::string details;
    int firstLine = 0; // 0 for the heading row
};

// A PGN file cut into games. A game starts at every tag line that holds "Event" anywhere, so an
// EventDate tag starts one too; the tag values after it, up to the next game, make its details.
// Tag values met before the first game go to the heading row. Lines are counted from 1 and read
// in full; LF and CR LF both end a line. A file that reads as UTF-8 is converted to
// Windows-1252 once, as it is read.
class PgnFile {
public:
    // Reads and scans the file. When it cannot be read, "Cannot read it" goes to the Ui and the
    // list holds the heading row only.
    static PgnFile open(const std::string& path, Ui& ui);
    // Scans text already in memory, named by path.
    static PgnFile fromText(std::string_view bytes, std::string path);

    const std::string& path() const { return path_; }
    // The heading row and one row per game.
    const std::vector<PgnListRow>& rows() const { return rows_; }
    int gameCount() const { return static_cast<int>(rows_.size()) - 1; }
    // "12 games in C:\PGN\CLUB.PGN", "1 game in ...".
    std::string caption() const;

    // The lines of game n (from 1): from its first line to the line before the next game's,
    // or to the end of the file, joined with CR LF. Empty for a number outside the list.
    std::string gameText(int n) const;

private:
    void scan();
    std::string_view lineAt(size_t index) const;

    std::string path_;
    std::string text_;
    std::vector<std::pair<size_t, size_t>> lines_; // start and length of each line in text_
    std::vector<PgnListRow> rows_;
};

// A file name made from outside text (a game's tag values) that stays in the current directory:
// directory separators, drive colons and control characters become "_", and so do leading dots.
std::string safeFileName(std::string_view text);

// Reads game n of the file into the session as a new game from the initial position: the header
// cleared as for a new game, the game's file name made from the first 60 characters of its
// details, the text imported, and the library exclusion set as asked. The file's text is
// Windows-1252 already. A startHeader given (the window's new-game header) takes the place of the
// cleared one.
ImportResult importGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                        const ImportOptions& options = {},
                        const GameHeader* startHeader = nullptr);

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
    bool excludeFromLibrary = true;
    // Called before each game with its number (the dialog shows it in its caption).
    std::function<void(int number)> beforeGame;
};

struct RangeGameReport {
    int number = 0;
    std::string path; // the file written
    bool written = false;
    ImportResult import;
};

struct RangeImportReport {
    bool started = false; // false after "Invalid range of Game numbers" or the folder message
    std::string folder;
    std::vector<RangeGameReport> games;
};

// Imports games first to last of the file, each into a file of a new folder (0001.ZRK onward,
// by game number), written by write. The range is checked first ("Invalid range of Game
// numbers"), then the folder is made ("Could not create a new subdir/folder " + path +
// " : Already exists?"). A game that stops early is written with the moves read.
RangeImportReport importRange(Session& session, const PgnFile& file,
                              const RangeImportRequest& request, const GameWriter& write);

struct GridCell {
    int row = 0;
    int column = 0;
};

// The first cell at or after startRow (row by row, columns 0 to 2) holding the text, letter case
// ignored; "Not found" and nothing when there is none.
std::optional<GridCell> searchGameList(Ui& ui, const std::vector<PgnListRow>& rows,
                                       std::string_view text, int startRow);

} // namespace zrk
