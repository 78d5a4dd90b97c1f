// The copy dialog, the e-mail window, the shortcut texts, the signature and F10 in the main
// window, driven as the user drives them: menus, keys, buttons and typing in the dialogs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "platform/atomic_file.h"

namespace {

// The move rows picked below start with this no-break space. Padding blanks follow it, two before
// "e4" and one before "Nf3", and an exact match needs both.
const QString kNew = QString(QChar(0xA0));

} // namespace

// Each private slot is a test run between init() and cleanup(). The usual course is startWindow(),
// then a few moves, then an answer queued for the coming dialog, and last the key or menu action
// that opens it. The action returns after the answer has run, so the checks can follow on the next
// line.
class EmailWindowsTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // What the coming modal dialogs do instead of waiting for a user, in order.
    std::deque<std::function<void(QDialog&)>> comingAnswers;

    // Looked up by object name at each call, so it follows the current window. findChild gives
    // null when no widget has that name and type.
    QPlainTextEdit* comment() { return window->findChild<QPlainTextEdit*>("CommentMemo"); }
    zrk::Session& session() { return window->session(); }
    zrk::MainDialogs& mainDialogs() { return window->dialogs(); }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }
    // Call this before queueing any answers: New1Click opens a dialog of its own, which would take
    // the first answer in the queue.
    void startWindow() {
        zrk::MainWindowPorts windowPorts = ports();
        // The window keeps working with the addresses of these two fakes, so a test can change or
        // read them while it is open. They have to outlive it.
        windowPorts.clipboard = &clipboard;
        windowPorts.clock = &clock;
        // Stands in for the modal loop: the dialog is shown, answered and hidden within this one
        // call, so no event loop waits for input.
        windowPorts.runDialog = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.objectName());
            // Set before the answer runs, so a dialog that no button closes counts as cancelled,
            // and a result left from an earlier showing does not carry over.
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            if (!comingAnswers.empty()) {
                // The answer is copied and taken off the queue before it runs. If it opens another
                // dialog, that one gets the next answer and not this one again.
                const auto answer = comingAnswers.front();
                comingAnswers.pop_front();
                answer(dialog);
            }
            // An answer may only look at the dialog and press nothing. Hiding it here ends the
            // showing in that case too.
            dialog.hide();
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(windowPorts);
        window->New1Click();
        shownDialogs.clear(); // the new game's details
        window->show();
        // The names go straight into the header of the new game. The extracts then begin with
        // "Smith - Jones", which the expected texts below rely on.
        session().header.white = "Smith";
        session().header.black = "Jones";
    }
    // Binary mode keeps the line ends as given, CR LF or LF alone. The temporary stream is
    // destroyed at the end of the statement, so the file is written and closed before this
    // returns.
    void writeFile(const char* name, const std::string& bytes) {
        std::ofstream(dir->filePath(name).toStdString(), std::ios::binary) << bytes;
    }
    std::string readFile(const char* name) {
        std::string bytes;
        zrk::readWholeFile(dir->filePath(name).toStdString(), bytes);
        return bytes;
    }
    // Reads the stored letter and not the memo on screen, so it also works while the e-mail window
    // is closed. Lines end in LF here, where the clipboard texts have CR LF.
    QString emailText() {
        return QString::fromStdString(mainDialogs().emailForm.composition().text());
    }
    // Presses a button of the copy dialog.
    void copy(const char* button) {
        // The lambda keeps the pointer and not a copy of the name, which is enough for the string
        // literals passed here. The answer goes to the back of the queue, so the queue should be
        // empty when copy() is called.
        comingAnswers.push_back([button](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
        });
        window->action("ExporttoClipboard1")->trigger();
    }

private slots:
    void init() {
        freshWindowFakes();
        // Tests may depend on this date: it gives "5 Jan " as a sent date and 05/01/1999 as a
        // start date.
        clock = zrk::testing::FixedClock{{1999, 1, 5}};
    }
    void cleanup() {
        // The window goes first because its runDialog port still uses the queue. Clearing the
        // queue afterwards keeps answers left by a test that stopped at a failed check from
        // reaching the next test.
        dropWindow();
        comingAnswers.clear();
    }

    void twoCorrespondenceExportsFollowEachOtherInTheEmailWindow() {
        startWindow();
        playLine(kNew + "  e4");
        copy("correspondence");
        playLine(kNew + "  e5");
        copy("correspondence");
        // Each export holds the game up to that moment, so the first ends at 1.e4 and the second
        // has both moves. The second lands behind the first and leaves it as it was.
        QCOMPARE(emailText(), QString("\tSmith - Jones\n1.\te4\n\n"
                                      "\tSmith - Jones\n1.\te4\te5\n\n"));
        QVERIFY(window->action("SaveClipboard1")->isEnabled());
        // The window opens with the caret after the last paste.
        comingAnswers.push_back([](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "EMemo");
            // Both numbers count UTF-16 units, so they are equal exactly when the caret stands at
            // the end.
            QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());
            QVERIFY(!memo->textCursor().hasSelection());
        });
        key(Qt::Key_F6);
        QCOMPARE(shownDialogs.back(), QString("TEmailForm"));
    }

    void anExportReplacesWhatWasSelectedWhenTheEmailWindowClosed() {
        startWindow();
        playLine(kNew + "  e4");
        // "Dear Sir, " is 10 characters long, so "XXX" covers positions 10 to 13. The CR LF given
        // here reads back as a single LF.
        mainDialogs().emailForm.insertAtCaret("Dear Sir, XXX regards\r\n");
        comingAnswers.push_back([](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "EMemo");
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(10);
            // The first call sets anchor and caret to 10, and KeepAnchor then moves the caret
            // alone, which selects the three characters between.
            cursor.setPosition(13, QTextCursor::KeepAnchor); // "XXX"
            memo->setTextCursor(cursor);
            QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        window->action("EmailWindow1")->trigger();
        copy("FEN");
        // The exported position ends with its own line end, so " regards" moves to a line of its
        // own. The blank before it was outside the selection and stays.
        QCOMPARE(emailText(), QString("Dear Sir, rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b "
                                      "KQkq e3 0 1\n regards\n"));
    }

    // The remembered selection is the user's, whatever the characters before it: a Cyrillic
    // greeting and a character beyond 16 bits move it by their characters, not their bytes.
    void anExportLandsAtTheCaretAfterTextOfAnyScript() {
        startWindow();
        playLine(kNew + "  e4");
        // Seven Cyrillic letters, a blank, an emoji and a blank: 20 bytes in UTF-8 but 11 units in
        // a QString, since the emoji takes two. A selection remembered as 11 and used as a byte
        // offset would cut into the greeting.
        const QString before = QString::fromUtf8(
            "\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB9 \xF0\x9F\x98\x80 ");
        // The letter takes UTF-8 bytes. The Chinese character after "XXX" shows that the text
        // behind the selection survives the replacement as well.
        mainDialogs().emailForm.insertAtCaret(std::string(before.toUtf8().constData()) +
                                              "XXX \xE6\x9D\x8E\r\n");
        // Capturing by reference works because the trigger below runs this answer while "before"
        // is still in scope.
        comingAnswers.push_back([&](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "EMemo");
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(before.size());
            cursor.setPosition(before.size() + 3, QTextCursor::KeepAnchor); // "XXX"
            memo->setTextCursor(cursor);
            QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        window->action("EmailWindow1")->trigger();
        copy("FEN");
        QCOMPARE(emailText(), before +
                                  "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n " +
                                  QChar(0x674E) + "\n");
    }

    void setClipboardAndClearAllEmptiesTheLetterAndTheNextPasteStillLands() {
        startWindow();
        // Some earlier text is needed here: an empty clipboard afterwards then shows that the
        // button wrote to it, and did not just leave it alone.
        clipboard.setText("something");
        comingAnswers.push_back([](QDialog& d) {
            QTest::mouseClick(child<QPushButton>(d, "CloseSet"), Qt::LeftButton);
        });
        window->action("EmailWindow1")->trigger();
        QCOMPARE(clipboard.text(), std::string()); // an empty memo: nothing useful
        QCOMPARE(emailText(), QString());

        playLine(kNew + "  e4");
        // F10 puts the extract in the letter as well as on the clipboard, so the window opens with
        // it and the caret behind it.
        key(Qt::Key_F10);
        comingAnswers.push_back([](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "EMemo");
            memo->textCursor().insertText("Hello\tthere\n"); // typed at the caret, a tab too
            QTest::mouseClick(child<QPushButton>(d, "CloseSet"), Qt::LeftButton);
        });
        window->action("EmailWindow1")->trigger();
        // The whole letter goes out, the extract first and the typed line after it, with each LF
        // turned into CR LF and the tab kept.
        QCOMPARE(clipboard.text(),
                 std::string("\tSmith - Jones\r\n1.\te4\r\n\r\nHello\tthere\r\n"));
        QCOMPARE(emailText(), QString());
        // The caret was behind a longer text before the letter was emptied. The same extract now
        // has to land at the start of the empty letter.
        key(Qt::Key_F10);
        QCOMPARE(emailText(), QString("\tSmith - Jones\n1.\te4\n\n"));
    }

    void f10SendsTheExtractWithTheChosenNumberOfMoves() {
        startWindow();
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        comingAnswers.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Correspondence moves to clipboard"));
            // Taken by its place among the dialog's children. The caption check on the next line
            // catches a changed order before the wrong choice is clicked.
            QRadioButton* last = d.findChildren<QRadioButton*>().front();
            QCOMPARE(last->text(), QString("Just the last move"));
            last->click();
            QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        window->action("SetClipboardmoves1")->trigger();
        // Drops earlier beeps, so the single one expected below belongs to F10.
        ui->beeps.clear();
        key(Qt::Key_F10);
        // With just the last move chosen, the extract has neither the players' line nor a move
        // number.
        QCOMPARE(clipboard.text(), std::string("e5\r\n"));
        // The date of the fixed clock without a year. A one-digit day leaves a blank at the end,
        // which belongs to the stored text.
        QCOMPARE(session().tree.currentNode->sent, std::string("5 Jan "));
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Default});
        // The choice holds for the copy dialog's layouts too.
        copy("UseNewlines");
        QCOMPARE(clipboard.text(), std::string("Start : 05/01/1999\r\ne5\r\n"));
    }

    void theCopyDialogRefusesTheExtractAwayFromTheEndAndTheBitmapDisablesSaveClipboard() {
        startWindow();
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        QVERIFY(!window->action("SaveClipboard1")->isEnabled());
        // Steps back from the last move, which is the condition the extract is refused on.
        QTest::keyClick(list(), Qt::Key_PageUp);
        // Written to the fake directly and not by a copy command, so Save Clipboard stays
        // disabled. The text has to survive the refused export.
        clipboard.setText("earlier");
        copy("correspondence");
        QCOMPARE(ui->messages(), std::vector<std::string>{"Not at the last move of the game"});
        QCOMPARE(clipboard.text(), std::string("earlier"));
        QVERIFY(!window->action("SaveClipboard1")->isEnabled());
        QVERIFY(!mainDialogs().myClipboard.isVisible());

        // PGN is accepted from the same place in the game that the extract was refused from.
        copy("PGN");
        QVERIFY(window->action("SaveClipboard1")->isEnabled());
        // The save dialog's answer has to be scripted before the action asks for a file name.
        dialogs->scriptSave(dir->filePath("game.pgn").toStdString());
        window->action("SaveClipboard1")->trigger();
        QCOMPARE(readFile("game.pgn"), clipboard.text());

        // The default format of the board image is the bitmap.
        copy("BoardClip");
        QVERIFY(!window->action("SaveClipboard1")->isEnabled());
        // The image is read from Qt's own clipboard and not from the fake one, which the checks
        // above use for text.
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(384, 384));
    }

    void theHtmlPageWithAppletCallsLeavesTheBoardAtTheLastGameMove() {
        startWindow();
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        // Starts the export from the beginning of the game, so that ending at 1...e5 is the work
        // of the export and not the place the user was at.
        QTest::keyClick(list(), Qt::Key_Home);
        comingAnswers.push_back([](QDialog& d) {
            // The box has to be ticked before the button is pressed, since the button makes the
            // page and closes the matter.
            child<QCheckBox>(d, "HTMLapp")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(d, "HTMLbutton"), Qt::LeftButton);
        });
        window->action("ExporttoClipboard1")->trigger();
        QCOMPARE(session().tree.currentNode->longMove, std::string(" e7-e5"));
        QVERIFY(list()->findItems(kNew + " Nf3", Qt::MatchExactly).size() == 1);
        QCOMPARE(emailText(), QString()); // the page is not pasted into the letter
    }

    void f5WithoutPhrasesLeavesTheCommentAloneWhateverTheClipboardHolds() {
        startWindow();
        playLine(kNew + "  e4");
        // A text that would be easy to see in the comment if F5 pasted the clipboard when it has
        // no phrases to offer.
        clipboard.setText("[Event \"a whole game\"]");
        comment()->setPlainText("good");
        key(Qt::Key_F5);
        QCOMPARE(ui->messages(), std::vector<std::string>{"File Shortcut.txt is absent or empty"});
        QCOMPARE(comment()->toPlainText(), QString("good"));
        QVERIFY(shownDialogs.empty());
    }

    void f5InsertsTheChosenPhraseAtTheCaretAndCancelInsertsNothing() {
        // The order in the file is not the order in the dialog. Sorted without regard to case the
        // phrases are "A blunder", "best", "Only move", while a sort by character codes would put
        // "best" last.
        writeFile("ShortCut.TXT", "Only move\r\nbest\r\nA blunder\r\n");
        startWindow();
        playLine(kNew + "  e4");
        comment()->setPlainText("Clearly  here");
        QTextCursor caret = comment()->textCursor();
        // Position 8 lies between the two blanks, so a phrase put in there has one on each side.
        caret.setPosition(8);
        comment()->setTextCursor(caret);
        // Setting the comment counts as a change to the game. The flag is cleared here so that the
        // checks below see what F5 itself does.
        session().tree.modified = false;

        comingAnswers.push_back([](QDialog& d) {
            QCOMPARE(child<QLineEdit>(d, "SoFar")->text(), QString(" "));
            QTest::mouseClick(child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
        });
        key(Qt::Key_F5);
        QCOMPARE(comment()->toPlainText(), QString("Clearly  here"));
        // Cancel leaves the comment alone but still replaces the clipboard, with the blank that
        // the field started with.
        QCOMPARE(clipboard.text(), std::string(" "));
        QVERIFY(!session().tree.modified);

        comingAnswers.push_back([](QDialog& d) {
            auto* list = child<QListWidget>(d, "ShortList");
            QCOMPARE(list->item(0)->text(), QString("A blunder"));
            QTest::keyClicks(child<QLineEdit>(d, "SoFar"), "zz"); // beyond the last phrase
            // Typing past the end of the list selects the last phrase instead of none, and OK
            // inserts that phrase, not the typed letters.
            QCOMPARE(list->currentItem()->text(), QString("Only move"));
            QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        key(Qt::Key_F5);
        QCOMPARE(comment()->toPlainText(), QString("Clearly Only move here"));
        // The phrase reaches the move at once, with no further step to confirm the comment.
        QCOMPARE(session().tree.currentNode->comment, std::string("Clearly Only move here"));
        QCOMPARE(clipboard.text(), std::string("Only move"));
        QVERIFY(session().tree.modified);
    }

    void editedPhrasesAreWrittenBackAtTheEndAndUneditedOnesAreNot() {
        writeFile("ShortCut.TXT", "best\n");
        startWindow();
        playLine(kNew + "  e4");
        comingAnswers.push_back([this](QDialog& d) {
            auto* list = child<QListWidget>(d, "ShortList");
            // Delete works on the selected phrase, so the selection is removed to get the message.
            list->clearSelection();
            QTest::mouseClick(child<QPushButton>(d, "Delete"), Qt::LeftButton);
            QCOMPARE(ui->messages(), std::vector<std::string>{"Nothing selected"});
            auto* soFar = child<QLineEdit>(d, "SoFar");
            // The field does not start empty, so it is cleared to make the phrase exactly "best".
            soFar->clear();
            QTest::keyClicks(soFar, "best");
            QTest::mouseClick(child<QPushButton>(d, "Insert"), Qt::LeftButton);
            // The hex escape ends at "l", which is no hex digit. The control character comes out
            // as a blank in the file.
            soFar->setText("Forced\x01line");
            QTest::mouseClick(child<QPushButton>(d, "Insert"), Qt::LeftButton);
            // One phrase from the file and two inserted: a phrase that is already in the list is
            // taken a second time.
            QCOMPARE(list->count(), 3);
            // Cancel here gives up inserting into the comment. The changes to the list itself are
            // kept.
            QTest::mouseClick(child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
        });
        key(Qt::Key_F5);
        session().tree.modified = false;
        window->close();
        // The file had a bare LF and is written with CR LF throughout. Both copies of "best" are
        // there, ahead of the new phrase.
        QCOMPARE(readFile("ShortCut.TXT"), std::string("best\r\nbest\r\nForced line\r\n"));
    }

    void f8InsertsTheSignatureAlsoFromTheEmailWindow() {
        startWindow();
        key(Qt::Key_F8);
        QCOMPARE(ui->messages(),
                 std::vector<std::string>{"No SIG.TXT file in " + dir->path().toStdString()});
        // Written while the window is already open, after a first F8 failed: the signature is
        // looked for at each key press.
        writeFile("SIG.TXT", "Yours,\r\nJohn\r\n");
        comingAnswers.push_back([](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "EMemo");
            memo->insertPlainText("1. e4\n");
            // The key goes to the memo in the dialog, so this is the e-mail window's own F8 and
            // not the main window's.
            QTest::keyClick(memo, Qt::Key_F8);
            QCOMPARE(memo->toPlainText(), QString("1. e4\nYours,\nJohn\n"));
            QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());
            QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        window->action("EmailWindow1")->trigger();
        QCOMPARE(emailText(), QString("1. e4\nYours,\nJohn\n"));
    }
};

QTEST_MAIN(EmailWindowsTest)
#include "email_windows_test.moc"
