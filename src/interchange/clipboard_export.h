#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/email_window.h"
#include "platform/file_dialog.h"
#include "record/session.h"

namespace zrk {

// The buttons of the "Copy to Clipboard" dialog, each a layout of the game or the position.
enum class ClipboardLayout {
    Pgn,            // "&PGN format"
    PgnTree,        // the whole tree as PGN with its variations, read back by the importer
    Newlines,       // "Moves with &Newlines"
    Semicolons,     // "Moves with &Semicolons"
    Correspondence, // "&Correspondence"
    Details,        // "&Game details"
    Variations,     // "&Moves with &Variations"
    Html,           // "&HTML"
    HtmlBoard,      // "HTML with boa&rd": the game page that steps through the moves on a board
    Fen,            // "&Forsyth-Edwards (FEN)"
    BoardText,      // "&Board image" as "Text"
    Figurine,       // "&Board image" as "Figurine"
    FigurineNoBorder,
    BoardBitmap, // "&Board image" as "Bitmap"
};

// What the dialog's check boxes and the correspondence move count say. The defaults are the
// dialog's at start-up.
struct ClipboardChoices {
    bool pgnComments = true;        // PGNCheck
    bool newlineComments = false;   // NLCheck
    bool semicolonComments = false; // SemiCheck
    bool gameComments = false;      // VarCheck, "(Game) Comment?"
    bool moveNumbers = false;       // VarMove, "Variation #s"
    bool applets = false;           // HTMLapp, "Applet calls"
    int clipNum = kClipNumDefault;  // the "Correspondence moves to clipboard" choice
};

// How a button writes: which layout routine with which flags, and where the text goes.
struct ClipboardRule {
    ClipboardLayout layout;
    enum Writer {
        GameText,
        TreeText,
        VariationText,
        BoardPage,
        FenText,
        BoardText,
        Figurine,
        Bitmap
    } writer;
    TextMode mode;
    bool pgnStyle;
    bool toEmail;         // the text is pasted into the e-mail window as well
    bool atEndOfGameOnly; // refused away from the end of the Game line
    bool html;
    bool withBorder;     // figurine
    bool savesClipboard; // Save Clipboard is enabled afterwards (disabled for the bitmap)
};
const ClipboardRule& clipboardRule(ClipboardLayout layout);

// The lines a button puts on the clipboard, for the game and position layouts (not the figurine
// or the bitmap, which need more than the session). Away from the end of the Game line the
// correspondence extract says "Not at the last move of the game" and gives nothing. The HTML page
// with applet calls takes the board back to the start and along the Game line.
std::optional<std::vector<std::string>>
clipboardLayoutLines(Session& session, ClipboardLayout layout, const ClipboardChoices& choices);

// What pressing a button came to.
struct ClipboardOutcome {
    bool closeDialog = true; // false only when the figurine's file dialog was cancelled
    // Save Clipboard after it: enabled, disabled, or as it was (nothing was copied).
    std::optional<bool> saveClipboardEnabled;
    bool boardBitmap = false;     // the window puts its board picture on the clipboard
    bool positionChanged = false; // the board moved (HTML with applet calls)
};

// Where the buttons deliver.
struct ClipboardTargets {
    Clipboard& clipboard;
    EmailWindow* email;
    FileDialog& fileDialog; // asks for the figurine's translation file
};

// One button of the dialog, from the choices to the clipboard and the e-mail window.
ClipboardOutcome exportToClipboard(Session& session, ClipboardLayout layout,
                                   const ClipboardChoices& choices,
                                   const ClipboardTargets& targets);

// F10, the quick step of correspondence play: the path to the current move becomes the Game
// line, the move's Sent date becomes today's day and month ("5 Jan "), the correspondence extract
// goes to the clipboard and the e-mail window, and the program beeps.
void simpleGameMove(Session& session, const Clock& clock, int clipNum, Clipboard& clipboard,
                    EmailWindow* email);

// File > Save Clipboard: the clipboard's text, line by line with CR LF ends, into a file the user
// names ("PGN", "Text" or "All" files); the old file stays whole if the write fails, which says
// "Failed". False when cancelled or failed.
bool saveClipboard(Clipboard& clipboard, FileDialog& fileDialog, Ui& ui);

} // namespace zrk
