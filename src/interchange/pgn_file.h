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
#include "interchange/pgn_range_import.h"
#include "interchange/pgn_scanner.h"
#include "interchange/pgn_source.h"
#include "platform/ui.h"
#include "record/session.h"

namespace zrk {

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
    // Opens the file to be read once, as a stream, without counting its games first: counted()
    // is then false and gameCount() 0. A compressed file and standard input are counted all the
    // same, so damaged data is found before any game is read. When the file cannot be read,
    // "Cannot read it" goes to the Ui.
    static PgnFile openUncounted(const std::string& path, Ui& ui);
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
    bool counted() const { return counted_; }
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
    bool scanInPieces();
    // Finds out whether the file can be read, and holds a UTF-16 file converted.
    void probe(Access access);
    // After a failure: the heading row alone, no games, and "Cannot read it".
    void sayIfUnread(Ui& ui);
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
    bool counted_ = true;
    std::vector<PgnListRow> rows_;
};

// A file name made from outside text (a game's tag values) that stays in the current directory:
// directory separators, drive colons and control characters become "_", and so do leading dots.
std::string safeFileName(std::string_view text);

} // namespace zrk
