// The Move details and Game details windows, opened from the main window as the user opens them
// (F12, F11, a new game) and driven by clicks and keys: the day button and the date buttons, the
// days entry, the comment's limit, the variation question, the return game and "Use My Name".
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "correspondence/qt/move_details_form.h"
#include "correspondence/qt/new_game_entry.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "rules/fen.h"

using zrk::Answer;

namespace {

// Drives the real main window through fakes for its clock, clipboard and questions. A test stores
// a function in answerDialog, then opens a dialog by key, menu action or New1Click; the function
// runs while that dialog is open, and the lines after the opening call see what the dialog left in
// the session. Questions are answered from a queue filled by ui->script, so it must be filled
// before the step that asks. The checks separate what is stored at once, what is stored at OK and
// what Cancel drops.
const QString kNew = QString(QChar(0xA0));

} // namespace

// QtTest finds the private slots through the meta-object and runs each as a test, except init and
// cleanup, which it calls before and after every one of them. A helper therefore belongs in the
// plain private section, or it could be taken for a test.
class DetailsDialogsTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    zrk::Session& session() { return window->session(); }
    zrk::GameNode* current() { return session().tree.currentNode; }
    void key(int key) { QTest::keyClick(list(), static_cast<Qt::Key>(key)); }
    // Buttons are found by object name, so renaming a widget in a form breaks these tests even
    // when its caption stays the same.
    static void click(QDialog& dialog, const char* button) {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }

private slots:
    void init() {
        freshWindowFakes();
        // The dates expected below hang on this day: tomorrow is 1999.01.06, and a new game starts
        // on 05/01/1999.
        clock = zrk::testing::FixedClock{{1999, 1, 5}};
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        windowPorts.clipboard = &clipboard;
        // A dialog the answer left open or did not accept is cancelled.
        windowPorts.runDialog = [run = windowPorts.runDialog](QDialog& dialog) {
            // The capture takes the harness's own runner before the assignment replaces it, so
            // this calls the original and not itself.
            run(dialog);
            // A failed QCOMPARE or QVERIFY returns just from the function in answerDialog, which
            // leaves the dialog without an answer. Rejecting it here lets the test go on to its
            // end instead of leaving a dialog open.
            if (dialog.isVisible() || dialog.result() != QDialog::Accepted) dialog.reject();
            return dialog.result();
        };
        window = std::make_unique<zrk::TChess>(windowPorts);
        window->show();
        window->New1Click();
        // Dialogs shown while the first game was set up are forgotten, so a test's comparison
        // lists just those it opened itself.
        shownDialogs.clear();
    }
    void cleanup() { dropWindow(); }

    void moveDetailsDatesDaysAndComment() {
        playLine(kNew + "  e4");
        playLine(kNew + "  e5");
        // Emptied so that the e5 found later can only have come from the PGN button.
        clipboard.held.clear();
        answerDialog = [this](QDialog& d) {
            showActive(d);
            QCOMPARE(d.windowTitle(), QString("Black 1:  e5"));
            auto* sent = child<QLineEdit>(d, "Sent");
            auto* days = child<QLineEdit>(d, "Days");
            QVERIFY(child<QLineEdit>(d, "Received")->hasFocus());
            QVERIFY(!child<QLabel>(d, "ClipSet")->isVisible());
            QVERIFY(child<QLabel>(d, "Totals")->isEnabled()); // the last Game move
            QVERIFY(!child<QLabel>(d, "PrevRecTxt")->isVisible());
            // Leaving Sent, the day button steps to tomorrow, and the PGN button writes it.
            sent->setFocus();
            // Moving the focus away from Sent makes it the field that was left, which is the one
            // SentPGN then fills.
            days->setFocus();
            click(d, "WhichDay");
            QCOMPARE(child<QPushButton>(d, "WhichDay")->text(), QString("Tomorrow"));
            click(d, "SentPGN");
            QCOMPARE(sent->text(), QString("1999.01.06"));
            // Writing the date also puts the day button back from Tomorrow to Today, so the step
            // forward serves for one date.
            QCOMPARE(child<QPushButton>(d, "WhichDay")->text(), QString("Today"));
            QVERIFY(days->hasFocus());
            QCOMPARE(child<QLabel>(d, "ClipSet")->text(), QString("Clipboard set to last 3 moves"));
            QVERIFY(child<QCheckBox>(d, "Add")->isVisible());
            QVERIFY(clipboard.held.find("e5") != std::string::npos);
            // Days: a number goes into the move at once, anything else is refused.
            QTest::keyClicks(days, "4");
            // The value is in the node while the dialog is still open, and the Totals label below
            // already counts it for Black.
            QCOMPARE(current()->daysTaken, std::int16_t(4));
            QCOMPARE(child<QLabel>(d, "Totals")->text(), QString("Total: White = 0, Black = 4"));
            // Counting starts afresh here: the refused x gives the first beep, and Return, d and e
            // together may add just one more.
            ui->beeps.clear();
            QTest::keyClicks(days, "x");
            // The refused key clears the whole entry, not just the x, yet the node keeps 4 until
            // OK. OK then reads the empty entry and stores -1.
            QCOMPARE(days->text(), QString());
            QCOMPARE(ui->beeps.size(), size_t(1));
            QCOMPARE(current()->daysTaken, std::int16_t(4));
            // The comment holds 4000 characters and no line break.
            auto* comment = child<QPlainTextEdit>(d, "Comment");
            QTest::keyClicks(comment, QString(27, 'c'));
            // Filling the box to one below the limit leaves room for a single key: d becomes
            // character 4000 and e is refused. The new text puts the cursor at the start, hence
            // the move to the end before typing.
            comment->setPlainText(QString(3999, 'c'));
            comment->moveCursor(QTextCursor::End);
            QTest::keyClick(comment, Qt::Key_Return);
            QTest::keyClicks(comment, "de");
            QCOMPARE(comment->toPlainText(), QString(3999, 'c') + "d");
            QCOMPARE(ui->beeps.size(), size_t(2));
            QCOMPARE(current()->comment, std::string()); // only at OK
            child<QCheckBox>(d, "Add")->setChecked(true);
            click(d, "BitBtn1");
        };
        // The function above runs inside this call, so from the next line on the dialog is closed
        // and its values are stored.
        key(Qt::Key_F12);
        QCOMPARE(shownDialogs, QStringList{"TMoveDetails"});
        QCOMPARE(current()->sent, std::string("1999.01.06"));
        QCOMPARE(current()->daysTaken, std::int16_t(-1)); // the refused entry at OK
        QCOMPARE(current()->comment, std::string(3999, 'c') + "d");
        QCOMPARE(window->findChild<QPlainTextEdit*>("CommentMemo")->toPlainText(),
                 QString(3999, 'c') + "d");
        // Add: the extract went into the e-mail window as well as onto the clipboard.
        QString extract = QString::fromStdString(clipboard.held);
        extract.replace("\r\n", "\n"); // the letter keeps LF line ends
        // With Add checked, the same extract must be in both places; the clipboard copy has CRLF
        // line ends, so these are folded first.
        QCOMPARE(QString::fromStdString(window->dialogs().emailForm.composition().text()), extract);
        QVERIFY(clipboard.held.find("e5") != std::string::npos);
    }

    void moveDetailsCancelKeepsTheDaysButNotTheTexts() {
        playLine(kNew + "  e4");
        answerDialog = [this](QDialog& d) {
            showActive(d);
            QTest::keyClicks(child<QLineEdit>(d, "Received"), "5 Jan");
            QTest::keyClicks(child<QLineEdit>(d, "Days"), "2");
            click(d, "CancelBtn");
        };
        window->action("Movedetails1")->trigger();
        QCOMPARE(current()->received, std::string());
        // Days went into the node as it was typed, so Cancel does not take it back, while Received
        // is copied at OK and is lost.
        QCOMPARE(current()->daysTaken, std::int16_t(2));
        QVERIFY(session().tree.modified);
    }

    void moveDetailsOfAVariationMoveAsksToMakeItTheGameMove() {
        playLine(kNew + "  e4");
        // Stepping back before d4 is played makes it an alternative to e4, and since e4 is already
        // the Game move, d4 starts as a variation.
        key(Qt::Key_PageUp);
        playLine(kNew + "  d4");
        QVERIFY(!current()->isGame);
        // The answers are used in order: No for the first edit, Yes for the second.
        ui->script({Answer::No, Answer::Yes});
        answerDialog = [this](QDialog& d) {
            showActive(d);
            auto* received = child<QLineEdit>(d, "Received");
            QTest::keyClick(received, '5');
            QVERIFY(!current()->isGame); // No: unchanged, the edit goes on
            QCOMPARE(received->text(), QString("5"));
            // After No, the next edit asks again. Yes turns the move into the Game move, and both
            // characters survive, so OK stores "5 ".
            QTest::keyClick(received, ' ');
            QVERIFY(current()->isGame);
            click(d, "BitBtn1");
        };
        key(Qt::Key_F12);
        // The round brackets build a vector of two equal strings, one per edit, and the outer pair
        // keeps its comma from splitting the macro's arguments.
        QCOMPARE(ui->questions(),
                 (std::vector<std::string>(
                     2, "This is not a Game move - Shall I make it the latest Game move?")));
        QCOMPARE(current()->received, std::string("5 "));
        key(Qt::Key_PageUp); // the list shows the new Game move
        // The marks have changed places: d4 now carries the star of the Game move and e4 has
        // become the variation.
        QCOMPARE(list()->findItems("*  d4", Qt::MatchExactly).size(), 1);
        QCOMPARE(list()->findItems("?  e4", Qt::MatchExactly).size(), 1);
    }

    void gameDetailsOfANewGameAndTheReturnGame() {
        session().settings.ownName = "Me Myself";
        session().tree.modified = false;
        answerDialog = [this](QDialog& d) {
            showActive(d);
            QCOMPARE(d.windowTitle(), QString("Game details"));
            QVERIFY(child<QLineEdit>(d, "Tournament")->hasFocus());
            QCOMPARE(child<QLineEdit>(d, "StartDate")->text(), QString("05/01/1999"));
            QVERIFY(child<QCheckBox>(d, "Excluded")->isChecked());
            QTest::keyClicks(child<QLineEdit>(d, "White"), QString(30, 'w'));
            // Thirty letters were typed and the field stops at 24.
            QCOMPARE(child<QLineEdit>(d, "White")->text(), QString(24, 'w'));
            click(d, "RegBlack");
            // One click fills in the name from the settings and also selects the side played, as
            // the next check shows.
            QCOMPARE(child<QLineEdit>(d, "Black")->text(), QString("Me Myself"));
            // The radio buttons are picked by their position among the dialog's children, 4 for
            // White and 5 for Black, so adding one ahead of them in the form shifts both numbers.
            QVERIFY(d.findChildren<QRadioButton*>()[5]->isChecked()); // I played Black
            click(d, "dmy");
            // The button rewrites the date already in the field, from 05/01/1999 to 5 Jan 99, and
            // OK stores that text as it stands.
            QCOMPARE(child<QLineEdit>(d, "StartDate")->text(), QString("5 Jan 99"));
            auto* comment = child<QPlainTextEdit>(d, "comment");
            // The pasted line break turns into a space and the Return typed after it adds nothing,
            // which gives "one two" in the header.
            comment->insertPlainText("one\ntwo");
            QTest::keyClick(comment, Qt::Key_Return);
            click(d, "Ok");
        };
        window->New1Click();
        // This is a reference, so the checks after the second New1Click read the header as it is
        // then, not a copy from here.
        const zrk::GameHeader& h = session().header;
        QCOMPARE(h.white, std::string(24, 'w'));
        QCOMPARE(h.black, std::string("Me Myself"));
        QCOMPARE(h.iPlayed, zrk::SidePlayed::Black);
        QCOMPARE(h.startDate, std::string("5 Jan 99"));
        QCOMPARE(h.comment, std::string("one two"));
        QCOMPARE(h.result, zrk::GameResult::Unknown);

        // The next new game keeps the players and offers to swap them; Cancel leaves all as it
        // was and offers the swap again next time.
        ui->script({Answer::No, Answer::Yes});
        answerDialog = [this](QDialog& d) {
            // The name stored as Black now stands under White, so the swap was accepted before the
            // dialog opened.
            QCOMPARE(child<QLineEdit>(d, "White")->text(), QString("Me Myself"));
            QCOMPARE(child<QLineEdit>(d, "MyRef")->text(), QString("?"));
            QVERIFY(d.findChildren<QRadioButton*>()[4]->isChecked()); // I played White
            click(d, "Cancel");
        };
        window->New1Click();
        QCOMPARE(ui->questions().back(), std::string("Reverse opponents?"));
        // The swapped names were in the dialog alone; after Cancel the header still has the old
        // White.
        QCOMPARE(h.white, std::string(24, 'w'));
        QCOMPARE(window->fileCommands().offerReversal, true);
    }

    void gameDetailsListsTheOtherTagsOfAnImportedGame() {
        session().header.tags = {
            {"Event", "Open"}, {"ECO", "B01"}, {"TimeControl", "40/7200"}, {"Annotator", "Coach"}};
        answerDialog = [this](QDialog& d) {
            showActive(d);
            auto* tags = child<QPlainTextEdit>(d, "OtherTags");
            QVERIFY(tags->isVisible());
            QVERIFY(tags->isReadOnly());
            // Two of the four tags are listed: Event and TimeControl are left out, and the others
            // keep their order.
            QCOMPARE(tags->toPlainText(), QString("ECO: B01\nAnnotator: Coach"));
            click(d, "Cancel");
        };
        key(Qt::Key_F11);
        // With no tags left to list, the field is hidden rather than shown empty.
        session().header.tags.clear();
        answerDialog = [this](QDialog& d) {
            showActive(d);
            QVERIFY(!child<QPlainTextEdit>(d, "OtherTags")->isVisible());
            click(d, "Cancel");
        };
        key(Qt::Key_F11);
    }

    // Names of any script show and store as typed; each field holds its limit in characters,
    // a character beyond 16 bits counting as one, and refuses what would pass it.
    void gameDetailsHoldNamesOfAnyScript() {
        const QString karpov =
            QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        answerDialog = [&](QDialog& d) {
            auto* white = child<QLineEdit>(d, "White");
            white->clear();
            white->insert(karpov);
            QCOMPARE(white->text(), karpov);
            white->clear();
            white->insert(emoji.repeated(24)); // 48 units of the string, 24 characters
            // A limit counted in string units would have stopped at 12 of these characters, as
            // each takes two.
            QCOMPARE(white->text(), emoji.repeated(24));
            white->insert("x"); // the 25th character is refused
            QCOMPARE(white->text(), emoji.repeated(24));
            auto* black = child<QLineEdit>(d, "Black");
            black->clear();
            black->insert(QString(QChar(0x416)).repeated(24));
            QTest::keyClick(black, Qt::Key_A);
            // These letters take one string unit but two bytes in UTF-8, so a limit counted in
            // bytes would have stopped at 12.
            QCOMPARE(black->text(), QString(QChar(0x416)).repeated(24));
            child<QLineEdit>(d, "Tournament")
                ->setText(QString::fromUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA"));
            child<QPlainTextEdit>(d, "comment")->setPlainText(QString::fromUtf8("\xE6\x9D\x8E"));
            click(d, "Ok");
        };
        key(Qt::Key_F11);
        const zrk::GameHeader& h = session().header;
        std::string emojis;
        for (int i = 0; i < 24; ++i) emojis += "\xF0\x9F\x98\x80";
        // The header holds UTF-8: 24 characters of four bytes each, 96 bytes in all.
        QCOMPARE(h.white, emojis);
        QCOMPARE(h.black, std::string(QString(QChar(0x416)).repeated(24).toUtf8().constData()));
        QCOMPARE(h.tournament, std::string("\xC5\x81\xC3\xB3\x64\xC5\xBA"));
        QCOMPARE(h.comment, std::string("\xE6\x9D\x8E"));

        // The move's comment box and the Move details dialog show the text as stored.
        playLine(kNew + "  e4");
        // Set in the node directly, so the dialog has to decode stored UTF-8 to show it, and OK
        // has to write back the same bytes.
        current()->comment = "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2 \xE6\x9D\x8E";
        answerDialog = [&](QDialog& d) {
            QCOMPARE(child<QPlainTextEdit>(d, "Comment")->toPlainText(),
                     karpov + " " + QChar(0x674E));
            click(d, "BitBtn1");
        };
        key(Qt::Key_F12);
        QCOMPARE(current()->comment,
                 std::string("\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2 \xE6\x9D\x8E"));
    }

    // No answerDialog is set here, so the wrapper from init cancels the dialogs, and just the
    // question asked before them matters.
    void gameDetailsOffersTheSwapOnlyForASetUpStart() {
        window->fileCommands().offerReversal = false;
        key(Qt::Key_F11);
        QCOMPARE(shownDialogs, QStringList{"TNewGameEntry"});
        QVERIFY(ui->questions().empty());
        const zrk::FenResult fen = zrk::readFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
        // A start from a given position brings the question up even though offerReversal is false.
        session().startFromPosition(fen.position->board, true, fen.position->castlingLost, 0);
        ui->script({Answer::No});
        window->action("F11Gamedetails1")->trigger();
        QCOMPARE(ui->questions(), std::vector<std::string>{"Reverse opponents?"});
        QCOMPARE(window->fileCommands().offerReversal, false); // as it was before
    }
};

// QApplication must exist before any widget is made. The result of qExec, the number of failed
// tests, becomes the exit status, and the moc file included below supplies the meta-object code
// for the class declared in this source.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DetailsDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "details_dialogs_test.moc"
