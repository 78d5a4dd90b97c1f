#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "record/game_header.h"
#include "record/session.h"

namespace zrk {

// How one import runs. The progress label is the window's "import" label: when showLabel is
// set, the characters read scroll through it (at most 30 at a time) and it is called after each
// change.
struct ImportOptions {
    std::function<void(const std::string& label)> showLabel;
    // The text is taken as UTF-8 when it reads as UTF-8 throughout, else as Windows-1252
    // (decodePgnText). A caller that knows the text is Windows-1252 clears it.
    bool detectUtf8 = true;
    // After the last move the session's lists are rebuilt for the position reached. A caller
    // that goes straight on to another game (the multiple import) clears it: the end of the game
    // is still found and written into the comment, but the lists wait until they are asked for
    // (Session::ensureLegalMoves, Session::computeLegalMoves).
    bool finalLists = true;
    // The game's number in its file, named in the message for a FEN that cannot be played
    // from; 0 when the text is no game of a file.
    int gameNumber = 0;
    // PGN variations, at every depth, become Variations of the tree with their comments,
    // instead of comment text of the move before them.
    bool variations = false;
    // ";" starts a comment to the end of the line, as in PGN files. Clipboard text keeps ";"
    // as a separator between moves. Either way the separator of the program's own semicolon
    // layout (a ";" before a move number or a line's end) stays one.
    bool lineComments = false;
};

// What one import did. Every message shown through the Ui is also kept here, in order.
struct ImportResult {
    int movesImported = 0;
    // The message that ended the import before the end of the text, or empty when the import
    // ran to the end of the text or to a result. "PGN result contradicted" ends the import
    // normally, so it is listed in messages but is no stop.
    std::string stopMessage;
    std::vector<std::string> messages;
    // The game was refused before its first move: its FEN names no position the rules can
    // play from. Nothing of it is imported from the normal start.
    bool refused = false;
    // What the import could not keep as the text gave it, or had to mend, in the order met:
    // a tag cut for its header field (the tag itself is kept whole), a comment cut at the
    // comment's limit, a FEN field taken as its default. Each is also among the messages.
    std::vector<std::string> notes;
    // Some text was cut: a comment at its limit, or a tag's value for its header field.
    bool textCut = false;
    // Where the import stopped: "after 12. Nf3", "before the first move"; empty when it ran on.
    std::string stopPlace;
    // The text said whether the game is left out of the library ([ZrkLibrary]).
    bool libraryTagRead = false;
    // computeLegalMoves of the final position, run with the display on again: the window
    // announces mate or stalemate from it.
    PositionOutcome finalOutcome;
};

// Reads the text of one game in PGN-like notation into the session's current, freshly started
// game: tag pairs fill the header, the moves become the Game line, and the texts in braces,
// brackets and parentheses become move comments. Every move is matched against the legal moves
// of the position; the first move that matches none or more than one ends the import with a
// message, and the moves read so far stay. The whole text is read, up to a zero character.
ImportResult importGameText(Session& session, std::string_view text,
                            const ImportOptions& options = {});

// The details an imported game starts from, before its tags fill them in: nothing the previous
// game left, no date, no result, neither side played.
GameHeader importedGameHeader(bool excludedFromLibrary);

// The clipboard import: "There is no text in the clipboard to import from" when it is empty,
// otherwise importGameText on its text, the details starting from importedGameHeader (the new
// game's place in the library kept).
ImportResult importFromClipboard(Session& session, const Clipboard& clipboard,
                                 const ImportOptions& options = {});

} // namespace zrk
