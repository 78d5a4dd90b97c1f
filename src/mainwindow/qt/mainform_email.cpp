// The copy to the clipboard, the e-mail window, the signature, the shortcut texts and F10, the
// quick step of correspondence play.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>

#include "correspondence/signature_file.h"
#include "interchange/clipboard_export.h"
#include "interchange/html_board.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// Carries the game out of the program: through the clipboard, the e-mail window or an HTML page,
// and brings shortcut phrases into the comment. Most commands hand the session, clipboard and
// e-mail window to functions of the core and then update the controls. createEmailMenus has to run
// before an export or simpleGameMove, which look up its SaveClipboard1 item to enable it. The
// shortcut list is loaded in connectEmailDialogs, lives in its dialog and is written back when the
// window closes.
EmailWindow& TChess::emailWindow() {
    return dialogs_->emailForm;
}

void TChess::createEmailMenus() {
    // After Save As, before the backup switch.
    const QList<QAction*> items = File1->actions();
    // SaveAs1 must already be in the menu with another item after it, since at() takes no index
    // past the end.
    QAction* before = items.at(items.indexOf(action("SaveAs1")) + 1);
    File1->insertSeparator(before);
    // Created without a menu and then inserted one by one before the same item, so they appear in
    // the order written here.
    for (QAction* item :
         {addItem(nullptr, "SaveClipboard1", "Save Clip&board", [this] { SaveClipboardClick(); }),
          addItem(nullptr, "SetClipboardmoves1", "&Set # Clipboard moves",
                  [this] { SetClipboardmoves1Click(); }),
          addItem(nullptr, "EmailWindow1", "&Email Window    F6", [this] { EmailWindow1Click(); })})
        File1->insertAction(before, item);
    action("SaveClipboard1")->setEnabled(false);
}

void TChess::connectEmailDialogs() {
    MainDialogs& d = *dialogs_;
    const auto help = [this](int topic) { showHelp(topic); };
    connect(&d.myClipboard, &TMyClipboard::helpRequested, this, help);
    connect(&d.setClipForm, &TSetClipForm::helpRequested, this, help);
    connect(&d.emailForm, &TEmailForm::helpRequested, this, help);
    connect(&d.shortcutForm, &TShortcutForm::helpRequested, this, help);
    d.aboutBox.setEmailWindow(&d.emailForm);
    d.emailForm.onSignature = [this] { runCommand([this] { insertSignature(); }); };
    d.shortcutForm.load(session_.settings.startDir);
    d.myClipboard.onExport = [this](ClipboardLayout layout, ClipboardChoices choices) {
        // Declared outside the command, so that the dialog gets a default outcome if the export
        // throws before assigning one.
        ClipboardOutcome outcome;
        runCommand([&] {
            // The number of moves comes from its own dialog and replaces whatever the export
            // dialog passed.
            choices.clipNum = dialogs_->setClipForm.clipNum();
            outcome = exportToClipboard(session_, layout, choices,
                                        {clipboard(), &emailWindow(),
                                         ports_.fileDialog ? *ports_.fileDialog : qtFileDialog_});
            if (outcome.boardBitmap)
                (ports_.pictureClipboard ? *ports_.pictureClipboard
                                         : static_cast<PictureClipboard&>(qtPictureClipboard_))
                    .setImage(boardBitmap());
            // Tests whether there is a value, not whether it is true: an empty one leaves the item
            // as it is, a false one disables it.
            if (outcome.saveClipboardEnabled)
                action("SaveClipboard1")->setEnabled(*outcome.saveClipboardEnabled);
        });
        return outcome;
    };
}

void TChess::Export1Click() {
    if (!session_.tree.gameOpen) return;
    const GameNode* before = session_.tree.currentNode;
    runDialog(dialogs_->myClipboard);
    // The HTML page with applet calls walks the board along the Game line.
    if (session_.tree.currentNode != before) afterNavigation();
}

void TChess::SaveClipboardClick() {
    saveClipboard(clipboard(), ports_.fileDialog ? *ports_.fileDialog : qtFileDialog_, ui_);
}

void TChess::SaveGamePageClick() {
    if (!session_.tree.gameOpen) return;
    runCommand([this] {
        saveHtmlBoardPage(session_, ports_.fileDialog ? *ports_.fileDialog : qtFileDialog_);
    });
}

void TChess::SetClipboardmoves1Click() {
    runDialog(dialogs_->setClipForm);
}

void TChess::EmailWindow1Click() {
    runDialog(dialogs_->emailForm);
}

void TChess::insertSignature() {
    // The namespace is spelled out because the plain name would find this method itself.
    zrk::insertSignature(session_.settings.startDir, clipboard(), emailWindow(), ui_);
}

void TChess::ShortcutTextsClick() {
    if (!session_.tree.gameOpen || !action("Save1")->isEnabled()) return;
    TShortcutForm& form = dialogs_->shortcutForm;
    if (!offerShortcuts(form.list(), ui_, clipboard())) return;
    runDialog(form);
    const std::optional<std::string> phrase =
        chooseShortcut(form.list(), form.chosen(), clipboard());
    // Only a phrase chosen from the list goes into the comment, never whatever else the
    // clipboard may hold.
    if (!phrase) return;
    // Goes in at the cursor and replaces any selected text.
    CommentMemo->textCursor().insertText(toQString(*phrase));
    // Marks the game as changed, so that closing the window asks about saving it.
    session_.tree.modified = true;
}

void TChess::simpleGameMove() {
    if (!session_.tree.gameOpen) return;
    zrk::simpleGameMove(session_, ports_.clock ? *ports_.clock : qtClock_,
                        dialogs_->setClipForm.clipNum(), clipboard(), &emailWindow());
    // Enabled directly here, as this step does not go through onExport and its outcome.
    action("SaveClipboard1")->setEnabled(true);
    afterNavigation();
}

void TChess::writeShortcutFileAtClose() {
    // Writes to the directory the list was loaded from, so the next start finds it.
    writeShortcutFile(dialogs_->shortcutForm.list(), session_.settings.startDir, ui_);
}

} // namespace zrk
