#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/pgn_file_lines.h"
#include "platform/ui.h"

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
// holds no tag and starts no game. A row's details are the values of the tags the importer
// reads: none after a comment that stands before the game's moves, none of a tag without its "]".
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
    // True when a whole Event tag line fed now would start a new game just as it would in a
    // scanner that had been fed nothing: the scan can be cut before such a line and each piece
    // read on its own (see scanPgnInPieces).
    bool eventStartsAGame() const {
        return block_ == Block::None || (block_ == Block::Game && (hasMoves_ || hasEvent_));
    }

private:
    enum class Block { None, Pending, Game };
    // A tag not shown (one the importer does not read) cuts games but gives no details.
    void tag(const PgnLine& line, size_t column, std::string_view name, std::string value,
             bool shown);
    void moveText(const PgnLine& line, size_t column, bool continuesMoves);
    void startGame(const PgnLine& line, size_t column, std::string details, bool event,
                   bool shown = false);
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
    bool tagsClosed_ = false;   // a comment has ended the game's tags
    bool detailsShown_ = false; // the row's details hold a tag's value
    // The length of pending_ when a comment ended the tags, or npos.
    size_t pendingCut_ = std::string::npos;
    bool inBrace_ = false;
    int variationDepth_ = 0;
    bool highBytes_ = false; // the game's text holds bytes above 127,
    bool utf8_ = true;       // and reads as UTF-8 throughout so far
    size_t segment_ = 0;     // the first column of the line not yet given to a game's text
};

struct GridCell {
    int row = 0;
    int column = 0;
};

// The first cell at or after startRow (row by row, columns 0 to 2) holding the text, letter case
// ignored; "Not found" and nothing when there is none.
std::optional<GridCell> searchGameList(Ui& ui, const std::vector<PgnListRow>& rows,
                                       std::string_view text, int startRow);

} // namespace zrk
