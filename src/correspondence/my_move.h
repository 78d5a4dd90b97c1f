#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/game_text.h"
#include "platform/clock.h"
#include "record/game_header.h"
#include "record/game_tree.h"

namespace zrk {

// What the list of games waiting for a move needs of one game file: the header and the end of
// the Game line. Read straight from the file's lines: the node lines are only split far enough to
// follow the Game line, and no move is replayed, so a whole collection is read in a moment.
struct GameLineEnd {
    GameHeader header;
    int plies = 0;           // Game moves
    bool whiteToMove = true; // in the position after the last of them
    std::string lastMove;    // "12. Nf3", "12... Nf6"; empty before the first move
    std::string received;    // of the last Game move
    std::string sent;
    DayTotals days; // totalDays of the Game line
};

// Reads game files one after the other, keeping its work space between them.
class GameLineEndReader {
public:
    GameLineEndReader();
    // Nothing for a text that is not a readable game file.
    std::optional<GameLineEnd> read(std::string_view bytes);

private:
    struct NodeLine {
        long parent, firstChild, nextSibling;
        bool isGame;
        std::string_view text;
    };
    std::vector<NodeLine> nodes_;
    std::vector<int> indexById_; // -1 where no node of the current file has the id
    std::vector<long> usedIds_;
    std::vector<std::string> expanded_;
    GameTree line_; // the Game line alone, for totalDays
};

// One line of `zrk mymove`.
struct MyMoveRow {
    std::string file;
    std::string opponent;
    SidePlayed side = SidePlayed::Neither;
    enum class Turn { Mine, Theirs, Neither } turn = Turn::Neither;
    std::string lastMove;
    // When my move is due, the day the opponent's move came in; else the day mine went out.
    std::string date;
    std::optional<Date> day; // the date read as a day, for the order
    DayTotals days;
};

MyMoveRow myMoveRow(const std::string& file, const GameLineEnd& game, const Date& today);

// My moves first, then the opponents', then the games I play in neither colour; within each, the
// oldest date first, dates that read as no day last, then by file.
void orderMyMoves(std::vector<MyMoveRow>& rows);

// A date as the program and its users write them: "1999.01.05" (the PGN form), "5 Jan 99" and
// "5 Jan" (the day-month forms, "Jne" and "Jly" or "Jun" and "Jul", in any letter case; without a
// year the latest such day not after today), "05/01/1999" (the short date form, day first).
// Two-digit years fall in the hundred years that end a year after today. Nothing for any other
// text or a day the calendar lacks.
std::optional<Date> readDateText(std::string_view text, const Date& today);

} // namespace zrk
