/*
 * Puts the dialog's layouts on the clipboard from one table: clipboardRule finds a layout's row,
 * which picks the writer, its flags and whether the e-mail window gets the text too.
 * exportToClipboard handles the bitmap and the figurine itself and sends the other layouts through
 * clipboardLayoutLines to deliverLines; the caller acts on the ClipboardOutcome it returns.
 * simpleGameMove and saveClipboard work without the table, one writing the correspondence extract
 * directly, the other saving the clipboard's text to a file.
 */
#include "interchange/clipboard_export.h"

#include "interchange/pgn_tree_text.h"

#include <array>

#include "interchange/date_texts.h"
#include "interchange/html_board.h"
#include "interchange/position_text.h"
#include "interchange/text_delivery.h"
#include "interchange/variation_text.h"
#include "platform/atomic_file.h"
#include "platform/fatal_error.h"
#include "platform/text_lines.h"

namespace zrk {

namespace {

using L = ClipboardLayout;
using R = ClipboardRule;
using M = TextMode;

// The one table of the buttons. The moves with variations are pasted into the e-mail window
// after they are written; the HTML page and the bitmap go to the clipboard alone.
constexpr auto Game = R::GameText, Tree = R::TreeText, Vars = R::VariationText, Page = R::BoardPage,
               Fen = R::FenText, Board = R::BoardText, Fig = R::Figurine, Bmp = R::Bitmap;
// clang-format off
constexpr std::array kRules{
    //  layout               writer mode                pgn    email  atEnd  html   border save
    R{L::Pgn,              Game,  M::MovesNewlines,   true,  true,  false, false, false, true},
    R{L::PgnTree,          Tree,  M::MovesNewlines,   true,  true,  false, false, false, true},
    R{L::Newlines,         Game,  M::MovesNewlines,   false, true,  false, false, false, true},
    R{L::Semicolons,       Game,  M::MovesSemicolons, false, true,  false, false, false, true},
    R{L::Correspondence,   Game,  M::Correspondence,  false, true,  true,  false, false, true},
    R{L::Details,          Game,  M::DetailsOnly,     false, true,  false, false, false, true},
    R{L::Variations,       Vars,  M::DetailsOnly,     false, true,  false, false, false, true},
    R{L::Html,             Vars,  M::DetailsOnly,     false, false, false, true,  false, true},
    R{L::HtmlBoard,        Page,  M::DetailsOnly,     false, false, false, true,  false, true},
    R{L::Fen,              Fen,   M::DetailsOnly,     false, true,  false, false, false, true},
    R{L::BoardText,        Board, M::DetailsOnly,     false, true,  false, false, false, true},
    R{L::Figurine,         Fig,   M::DetailsOnly,     false, true,  false, false, true,  true},
    R{L::FigurineNoBorder, Fig,   M::DetailsOnly,     false, true,  false, false, false, true},
    R{L::BoardBitmap,      Bmp,   M::DetailsOnly,     false, false, false, false, false, false},
};
// clang-format on

// The comments of a game-text layout: the layout's own check box, always for the details, never
// for the correspondence extract.
bool withComments(L layout, const ClipboardChoices& choices) {
    // Only rows with the GameText writer lead here, so the default catches just the correspondence
    // extract. A new GameText layout needs its own case, or its comments are silently left out.
    switch (layout) {
    case L::Pgn:
        return choices.pgnComments;
    case L::Newlines:
        return choices.newlineComments;
    case L::Semicolons:
        return choices.semicolonComments;
    case L::Details:
        return true;
    default:
        return false;
    }
}

VariationTextOptions variationOptions(const ClipboardRule& rule, const ClipboardChoices& choices) {
    VariationTextOptions options;
    options.html = rule.html;
    options.gameComments = choices.gameComments;
    options.moveNumbers = choices.moveNumbers;
    // The applet box counts only for a row that writes HTML, so leaving it ticked does not change
    // the plain Variations layout.
    options.applets = rule.html && choices.applets;
    options.clipNum = choices.clipNum;
    return options;
}

} // namespace

// Searches by layout, so the order of the rows does not matter, but an enum value without a row
// ends in the FatalError. The reference points into the constant table and stays valid for the
// whole run.
const ClipboardRule& clipboardRule(ClipboardLayout layout) {
    for (const ClipboardRule& rule : kRules)
        if (rule.layout == layout) return rule;
    throw FatalError("Unknown clipboard layout");
}

std::optional<std::vector<std::string>>
clipboardLayoutLines(Session& session, ClipboardLayout layout, const ClipboardChoices& choices) {
    const ClipboardRule& rule = clipboardRule(layout);
    // The refusal comes before a writer runs. Its empty optional differs from an empty list:
    // exportToClipboard then delivers nothing and the clipboard keeps its content.
    if (rule.atEndOfGameOnly && !atEndOfGameLine(session.tree)) {
        session.ui().message("Not at the last move of the game");
        return std::nullopt;
    }
    switch (rule.writer) {
    case ClipboardRule::GameText: {
        GameTextOptions options;
        options.pgnStyle = rule.pgnStyle;
        options.withComments = withComments(layout, choices);
        options.clipNum = choices.clipNum;
        return gameTextLines(session, rule.mode, options);
    }
    case ClipboardRule::TreeText:
        return pgnTreeLines(session);
    case ClipboardRule::VariationText:
        return variationTextLines(session, variationOptions(rule, choices));
    case ClipboardRule::BoardPage:
        return htmlBoardLines(session);
    case ClipboardRule::FenText:
        return std::vector<std::string>{fenText(session)};
    case ClipboardRule::BoardText:
        return boardTextPicture(session.position().board, session.style().language);
    // exportToClipboard handles these two before it would call this function. A direct call gets
    // the same empty result as the refusal above, but without a message.
    case ClipboardRule::Figurine:
    case ClipboardRule::Bitmap:
        break;
    }
    return std::nullopt;
}

ClipboardOutcome exportToClipboard(Session& session, ClipboardLayout layout,
                                   const ClipboardChoices& choices,
                                   const ClipboardTargets& targets) {
    const ClipboardRule& rule = clipboardRule(layout);
    EmailWindow* email = rule.toEmail ? targets.email : nullptr;
    ClipboardOutcome outcome;
    // Only flags are set, since the caller supplies the picture. Save Clipboard goes off because
    // saveClipboard writes text.
    if (rule.writer == ClipboardRule::Bitmap) {
        outcome.boardBitmap = true;
        outcome.saveClipboardEnabled = false;
        return outcome;
    }
    if (rule.writer == ClipboardRule::Figurine) {
        FileDialogOptions ask;
        ask.title = "Select the font translation file";
        ask.filter = "Character translation (*.tra)|*.tra";
        ask.defaultExtension = "tra";
        ask.initialDirectory = session.settings.startDir;
        const std::optional<std::string> path = targets.fileDialog.openFile(ask);
        // Cancelling keeps the dialog open and leaves saveClipboardEnabled unset, so that button
        // stays as it was.
        if (!path) {
            outcome.closeDialog = false;
            return outcome;
        }
        FigurineOptions options;
        options.whiteAtBottom =
            whiteAtBottom(session.orientation(), session.position().whiteToMove());
        options.reversedKnights = session.settings.reversedKnights;
        options.withBorder = rule.withBorder;
        // When the picture is not written the dialog still closes, but Save Clipboard keeps its
        // earlier state.
        if (writeFigurinePicture(session, *path, options, targets.clipboard, email))
            outcome.saveClipboardEnabled = true;
        return outcome;
    }
    // Remembered before the lines are built, because the HTML page with applet calls moves the
    // current node; the comparison afterwards tells the caller that the board changed.
    const GameNode* before = session.tree.currentNode;
    const std::optional<std::vector<std::string>> lines =
        clipboardLayoutLines(session, layout, choices);
    outcome.positionChanged = session.tree.currentNode != before;
    if (!lines) return outcome;
    deliverLines(*lines, targets.clipboard, email);
    outcome.saveClipboardEnabled = true;
    return outcome;
}

void simpleGameMove(Session& session, const Clock& clock, int clipNum, Clipboard& clipboard,
                    EmailWindow* email) {
    // Marking comes first because the extract is read along the Game line: written earlier, it
    // would miss a current move that was not yet a Game move.
    session.markGameToHere();
    // Six characters cover both widths of the day: "5 Jan 99" gives "5 Jan " with its trailing
    // blank, "15 Jan 99" gives "15 Jan". The current node must not be null.
    session.tree.currentNode->sent = dayMonthDate(clock).substr(0, 6);
    session.tree.modified = true;
    GameTextOptions options;
    options.clipNum = clipNum;
    writeGameText(session, TextMode::Correspondence, options, clipboard, email);
    session.ui().beep(BeepKind::Default);
}

bool saveClipboard(Clipboard& clipboard, FileDialog& fileDialog, Ui& ui) {
    // The text is read before the dialog opens, so what is saved is the clipboard as it was when
    // the command started.
    const std::string text = clipboard.text();
    std::vector<std::string> lines;
    for (const std::string_view line : splitLines(text)) lines.emplace_back(line);
    FileDialogOptions ask;
    ask.filter = "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*";
    const std::optional<std::string> path = fileDialog.saveFile(ask);
    if (!path) return false;
    std::string error;
    if (writeFileAtomically(*path, clipboardText(lines), error)) return true;
    ui.message("Failed");
    return false;
}

} // namespace zrk
