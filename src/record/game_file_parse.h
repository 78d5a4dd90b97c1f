#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/game_header.h"
#include "record/game_node.h"
#include "record/line_expansion.h"
#include "rules/position.h"

namespace zrk {

// A game file's text as plain values, before anything of it becomes a game (game_file.h tells
// the layout). The parse knows nothing of the session: it reads the fields, checks what a single
// line can tell, and leaves the links between the nodes, the moves and the annotations to the
// step that builds the game. The views in it point into the file's bytes, or into the value's own
// expanded lines for a compressed file: the value lives no longer than the bytes.

// Where in the reading the first damage was found. The reader acts on a file up to there as it
// reads one: damage in line 1 or line 2 leaves the previous game in place, anything later
// replaces it with a start node alone.
enum class GameFileStage {
    Lines,      // no line at all
    HeaderLine, // line 1 lacks one of its six separators
    Options,    // line 2, the set-up block or the dictionary
    NodeLines,  // a node line
    Extensions, // an extension line of a compressed file does not expand
    None,       // no damage found by the parse
};

struct GameFileDamage {
    GameFileStage stage = GameFileStage::None;
    // The box the damage is named in ("Node 7", "Elapsed"), or empty.
    std::string detail;
};

// Line 1, line 2 and the blocks after it: everything before the node lines.
struct GameFileHead {
    bool utf8 = false; // line 2 says the text is UTF-8
    // Line 1. headerFields counts the six leading fields read (white, black, tournament, start
    // date, adjudication date, my reference), in that order; the comment, the result and the side
    // are read only when all six are there.
    GameHeader header;
    int headerFields = 0;
    // Line 2: the node count and the option letters.
    long count = 0;
    std::string letters;
    bool setUp = false;
    bool compressed = false;
    bool shortFormsValid = false; // "*": the short forms are stored
    bool daysField = false;       // "L": each node line ends in its days taken
    bool excludedFromLibrary = false;
    bool extensionLines = false; // the extension letter
    // The set-up block.
    Board startBoard = emptyBoard();
    bool whiteStarts = true;
    int firstMoveNumber = 1;
    int halfmoveClock = 0;
    std::uint8_t startFlags = 0;
    // The dictionary of a compressed file.
    CompressionDictionary dictionary;
    // The index of the first node line among the file's lines.
    size_t firstNodeLine = 0;
};

// One node line. Its texts are the fields as the file holds them, in the file's encoding: the
// dates and the comment whole, to be read with storedText (game_file.h) and their limits, the
// moves already cut to theirs (kMaxMoveText). A long move stored with "*" for its capture sign
// has it still.
struct ParsedNodeLine {
    NodeId id = 0;
    // Parent, first child and next sibling: the numbers as written (none when a field is no
    // number), and the fields themselves, to name a missing id.
    std::array<std::optional<long>, 3> links;
    std::array<std::string_view, 3> linkTexts;
    bool isGame = false;
    std::string_view received, sent, comment, longMove, shortMove;
    std::int16_t daysTaken = -1;
};

struct ParsedGameFile {
    GameFileHead head;
    // In file order: every node after its descendants, the start node last.
    std::vector<ParsedNodeLine> nodes;
    // The lines after the node lines, expanded for a compressed file.
    std::vector<std::string_view> extensionLines;
    GameFileDamage damage;

    // The lines of the file and the expansions of a compressed file's lines, which the views
    // above point into.
    std::vector<std::string_view> lines;
    std::vector<std::string> expanded;
};

// The whole file. The parse stops at the first damage; what was read before it stays in the
// value.
ParsedGameFile parseGameFile(std::string_view bytes);
// The value points into the bytes, so they must outlive it: a temporary string is refused.
ParsedGameFile parseGameFile(std::string&& bytes) = delete;

// The same in two steps, for a reader that may stop after the head: the lines and the head, then
// the node lines and the extension lines. parseGameFileBody does nothing on a value already
// damaged. The head is parsed into a value that may have held an earlier file: it is emptied
// first, and keeps the room it had, so a reader that reads one file after another does not make
// room for every node line anew.
void parseGameFileHead(std::string_view bytes, ParsedGameFile& file);
void parseGameFileHead(std::string&& bytes, ParsedGameFile& file) = delete;
void parseGameFileBody(ParsedGameFile& file);

} // namespace zrk
