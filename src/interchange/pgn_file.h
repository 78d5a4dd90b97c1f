#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interchange/pgn_file_lines.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_source.h"
#include "platform/ui.h"
#include "record/session.h"

namespace zrk {

// One row of the game list of a PGN file. Row 0 is the heading "#", "Line", "  Details"; every
// further row is a game: its number, the line that started it and the values of its tags.
struct PgnListRow {
    std::string number;
    std::string line;
    std::string details;
    int firstLine = 0;        // 0 for the heading row
    int firstColumn = 0;      // where on that line the game starts (several games share a line)
    std::uint64_t offset = 0; // where that line starts in the file, in bytes
    bool utf8 = false;        // the game's text is UTF-8 (with bytes above 127) throughout
    std::uint64_t start = 0;  // where the game starts in the file, in bytes
};

// A game the scanner has cut out: its row and, when the scanner collects them, its text, lines
// joined with CR LF.
struct ScannedGame {
    PgnListRow row;
    std::string text;
};

// Cuts PGN text, fed line by line, into games. A game starts at a tag line whose name is exactly
// Event (unless the game has no Event yet and no moves), at the first tag after movetext, and at
// movetext after a result or after a blank line with no tags between (a file of untagged games
// gives one game per movetext; a blank line inside a game's moves is taken as such when the
// moves go on with a number above 1). Tags before the first game's Event go to the heading row.
// Braces, ";" comments and "%" lines are read as PGN has them, so no "[" or result inside a
// comment starts anything. A line with control characters other than the tab (binary bytes)
// holds no tag and starts no game.
class PgnGameScanner {
public:
    explicit PgnGameScanner(bool collectText) : collectText_(collectText) {}

    void feed(const PgnLine& line);
    // The end of the text: the last game is complete.
    void finish();
    // The games completed so far and not yet taken, in order.
    std::vector<ScannedGame>& completed() { return completed_; }
    // " : " and the value of every tag met before the first game.
    const std::string& headingDetails() const { return heading_; }
    int gamesStarted() const { return count_; }

private:
    enum class Block { None, Pending, Game };
    void tag(const PgnLine& line, size_t column, std::string_view name, std::string value);
    void moveText(const PgnLine& line, size_t column, bool continuesMoves);
    void startGame(const PgnLine& line, size_t column, std::string details, bool event);
    void cutText(const PgnLine& line, size_t column);
    void commentMet();
    void complete();

    bool collectText_;
    Block block_ = Block::None;
    ScannedGame current_;
    std::vector<ScannedGame> completed_;
    std::string heading_;
    std::string pending_; // " : " and each value of the tags of a game not yet sure to be one
    int count_ = 0;
    bool hasEvent_ = false;
    bool hasMoves_ = false;
    bool blankAfterMoves_ = false;
    bool terminated_ = false;
    bool tagsClosed_ = false; // a comment has ended the game's tags
    // The length of pending_ when a comment ended the tags, or npos.
    size_t pendingCut_ = std::string::npos;
    bool inBrace_ = false;
    int variationDepth_ = 0;
    bool highBytes_ = false; // the game's text holds bytes above 127,
    bool utf8_ = true;       // and reads as UTF-8 throughout so far
    size_t segment_ = 0;     // the first column of the line not yet given to a game's text
};

// A PGN file cut into games (see PgnGameScanner). The file is read as a stream and only the
// rows are kept; a game's text is read again from the file when it is asked for. Lines are
// counted from 1 and read in full, whatever ends them; UTF-8 is decided line by line and a
// UTF-16 file is converted. The path may name standard input ("-") or a compressed file (see
// PgnCompression): such a text is read as a stream where it is read once or from its start,
// and copied to a temporary file where a game is to be found again by its place (the list
// that keeps its rows; standard input, which cannot be read twice).
class PgnFile {
public:
    // Why a file gave no list.
    enum class Failure { None, Missing, Directory, Unreadable, Damaged };

    // Reads and scans the file. When it cannot be read, "Cannot read it" goes to the Ui and the
    // list holds the heading row only. Without keepRows only the games are counted (a batch
    // that streams the games keeps no list).
    static PgnFile open(const std::string& path, Ui& ui, bool keepRows = true);
    // Scans text already in memory, named by path.
    static PgnFile fromText(std::string_view bytes, std::string path);
    // The list of a file without keeping it: the heading row, then each game's row as soon as
    // it is complete. Nothing is shown through a Ui; the failure is returned.
    static Failure listRows(const std::string& path,
                            const std::function<void(const PgnListRow& row)>& visit);

    const std::string& path() const { return path_; }
    Failure failure() const { return failure_; }
    // The heading row and one row per game.
    const std::vector<PgnListRow>& rows() const { return rows_; }
    int gameCount() const { return count_; }
    // "12 games in C:\PGN\CLUB.PGN", "1 game in ...".
    std::string caption() const;

    // The text of game n (from 1): from where it starts to where the next game starts, or to
    // the end of the file, lines joined with CR LF. Empty for a number outside the list.
    std::string gameText(int n) const;

    // The bytes of game n as they stand in the file, line ends and all: what the importer reads
    // (it takes every line end as one). Empty for a number outside the list.
    std::string rawGameText(int n) const;

    // Reads the games one by one, each with its row and its text, as long as visit returns
    // true; nothing but the game at hand is held. False when the file could not be read.
    bool forEachGame(const std::function<bool(const ScannedGame& game)>& visit) const;

private:
    // How the text will be read: once from its start, from its start as often as needed, or
    // from any game's place.
    enum class Access { Once, FromStart, Anywhere };
    void scan(bool keepRows);
    // Finds out whether the file can be read, and holds a UTF-16 file converted.
    void probe(Access access);
    std::shared_ptr<std::istream> openStream() const;
    template <typename Visit>
    Failure readLines(int firstNumber, std::uint64_t offset, Visit&& visit) const;

    std::string path_;
    std::string source_; // the file read: the path, or the temporary copy of its text
    bool decompress_ = false;
    std::shared_ptr<const SpooledFile> spool_;
    // The stream the probe has begun (standard input can be opened but once), for the first read.
    mutable std::shared_ptr<std::istream> opened_;
    bool inMemory_ = false;
    std::string text_; // the text, when it is held in memory (given so, or converted UTF-16)
    Failure failure_ = Failure::None;
    int count_ = 0;
    std::vector<PgnListRow> rows_;
};

// A file name made from outside text (a game's tag values) that stays in the current directory:
// directory separators, drive colons and control characters become "_", and so do leading dots.
std::string safeFileName(std::string_view text);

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
    std::vector<RangeGameReport> games;
};

// Imports games first to last of the file, each into a file of a new folder (0001.ZRK onward,
// by game number), written by write. The range is checked first ("Invalid range of Game
// numbers"), then the folder is made ("Could not create a new subdir/folder " + path +
// " : Already exists?"). A game that stops early is written with the moves read; a game refused
// before its first move (a FEN the rules cannot play from) is not written. The games are read
// from the file one at a time.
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
