#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "record/game_header.h"
#include "record/game_tree.h"
#include "record/session.h"

namespace zrk {

// The layouts of the game as text, by their stored numbers.
enum class TextMode { MovesNewlines = 0, MovesSemicolons = 1, Correspondence = 2, DetailsOnly = 3 };

// The items of the "Correspondence moves to clipboard" choice: 0 "Just the last move", then 3 to 7
// move pairs. It starts at 1 each time the program starts and is not saved.
constexpr int kClipNumDefault = 1;
constexpr int kClipNumLast = 5;

// What the caller sets for one export. clipNum 0 shortens every layout, not only the
// correspondence extract: the move lines become the current move alone, and no players line.
struct GameTextOptions {
    bool pgnStyle = false;  // PGN tags; English short moves without blanks or numbers
    bool htmlStyle = false; // HTML markup in the header block
    // With htmlStyle, the page as today's browsers read it: a doctype, its character set, the
    // file's name (not its path) as its title, every element closed. The page with applet
    // calls keeps the old head its readers know.
    bool htmlDocument = false;
    bool withComments = false; // move comments in braces
    int clipNum = kClipNumDefault;
};

// "1-0", "0-1", "1/2-1/2" or "*" for a game in progress.
std::string resultText(GameResult result);

// The days taken along the Game line, the first move counted to the side to move at the start
// (White but in a set-up game with Black to move), the next to the other side and so on; only
// values above 0 count. any tells whether a move had such a value.
struct DayTotals {
    int white = 0;
    int black = 0;
    bool any = false;
};
DayTotals totalDays(const GameTree& tree);

// True when the current node is a Game move and none of its children is one: the correspondence
// extract is written only there.
bool atEndOfGameLine(const GameTree& tree);

// The FEN as the rules read it: a move number of 0 is move 1, and a halfmove clock or move number
// that is missing or no number is taken as 0 and 1, with a note, so that no game is refused for
// them. Texts with fewer than four fields are left for the rules to refuse.
std::string repairedFen(std::string_view value, std::vector<std::string>& notes);

// The tags the program writes for a game without kept tags: the eight tags from the header
// ("Site" the game comment, or "?" in the tree layout, which carries the comment in a tag of its
// own), then [SetUp "1"] and [FEN] for a game from a set-up position.
std::vector<PgnTag> ownPgnTags(const Session& session, bool treeLayout);

// The tags of the game: those it came with, in their order, with every field edited since
// written back into its tag and the start position's tags made to fit the game; or, for a game
// without kept tags, ownPgnTags.
std::vector<PgnTag> pgnTags(const Session& session, bool treeLayout);

// A tag as a line: "[" + name + " \"" + value + "\"]" with the value's double quotes and
// backslashes escaped. An empty value is written "?" unless asked to be kept.
std::string pgnTagLine(const PgnTag& tag, bool keepEmpty = false);

// The tag section of the PGN layout: pgnTags as lines, and the empty line after them.
std::vector<std::string> pgnTagLines(const Session& session);

// The lines of a layout of the current game.
std::vector<std::string> gameTextLines(const Session& session, TextMode mode,
                                       const GameTextOptions& options);

// Puts a layout on the clipboard and, when email is given, pastes it into the e-mail window.
// The session's notation settings are left as they were. Returns the text delivered.
std::string writeGameText(const Session& session, TextMode mode, const GameTextOptions& options,
                          Clipboard& clipboard, EmailWindow* email);

// The "Correspondence" button: away from the end of the Game line the message "Not at the last
// move of the game" and nothing is copied (false); otherwise the extract goes out.
bool writeCorrespondenceExtract(const Session& session, int clipNum, Clipboard& clipboard,
                                EmailWindow* email);

} // namespace zrk
