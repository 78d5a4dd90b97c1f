// The main window driven as its user drives it: clicks in the list, drags on the board, keys.
#include "mainwindow/qt/mainform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "mainwindow/window_harness.h"
#include "platform/qt/qt_text.h"

namespace {

// First character of a list line for a move that is not in the tree yet; a game move already there
// has "*" instead. After it come a space and the short move, padded so that pawn moves line up
// with piece moves: two spaces before e4, one before Nf6.
const QString kNew = QString(QChar(0xA0));

} // namespace

class MainFormTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QWidget* board() { return window->findChild<QWidget*>("BoardImage"); }
    // Clicks the list line with this text, as the user does.
    void clickLine(const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        // The text must match exactly and once. If it doesn't, QVERIFY2 marks the test as failed
        // and leaves this helper before front() is called on an empty list; the calling test then
        // goes on.
        const QList<QListWidgetItem*> items = list()->findItems(text, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable("no line " + text));
        // The list's viewport, not the list itself, takes mouse events, and visualItemRect() gives
        // its rectangle in viewport coordinates.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers,
                          list()->visualItemRect(items.front()).center());
    }
    // The centre of a square with White at the bottom.
    static QPoint at(const char* square) {
        // Squares are 48 pixels wide and rank 8 is the top row. "g1" gives x = 6 * 48 + 24 = 312
        // and y = 7 * 48 + 24 = 360.
        return {(square[0] - 'a') * 48 + 24, (8 - (square[1] - '0')) * 48 + 24};
    }
    void drag(const char* from, const char* to, Qt::KeyboardModifiers modifiers = {}) {
        // The modifiers go with the release alone; the press that picks the square up is sent
        // without them.
        QTest::mousePress(board(), Qt::LeftButton, {}, at(from));
        QTest::mouseRelease(board(), Qt::LeftButton, modifiers, at(to));
    }
    // Read again at each check, because playing a move or stepping through the game changes
    // currentNode.
    const zrk::GameNode* current() { return window->session().tree.currentNode; }

private slots:
    void init() {
        // Qt Test runs init() before each test function and cleanup() after it, so a test meets a
        // new game and doesn't depend on what an earlier one did.
        freshWindowFakes();
        // The game details of every new game are cancelled, which leaves them as they are.
        cancelUnanswered = true;
        createWindow(ports());
        window->New1Click();
        window->show();
    }
    void cleanup() { dropWindow(); }

    void startPosition() {
        QCOMPARE(label("NextMove"), QString());
        QCOMPARE(label("NextMove2"), QString("1: White to move"));
        QCOMPARE(label("MovesTitle"), QString("20 valid moves"));
        QCOMPARE(label("la"), QString("a"));
        QCOMPARE(label("l8"), QString("8"));
        QCOMPARE(list()->count(), 20);
        QCOMPARE(list()->item(0)->text(), kNew + "  a3");
        // No line is selected in a new position. enterPlaysTheSelectedLine() relies on this for
        // its first key press.
        QVERIFY(list()->selectedItems().isEmpty());
        QVERIFY(ui->events.empty());
    }

    void clickOnALinePlaysTheMove() {
        clickLine(kNew + "  e4");
        QCOMPARE(label("NextMove"), QString("After  e4"));
        QCOMPARE(label("NextMove2"), QString("1: Black to move"));
        QCOMPARE(label("MovesTitle"), QString("20 valid moves"));
        // The long text has the piece letter in front, or a space for a pawn: " e2-e4" against
        // "Ng1-f3".
        QCOMPARE(current()->longMove, std::string(" e2-e4"));
        QVERIFY(current()->isGame);
        QVERIFY(window->session().tree.modified);
        clickLine(kNew + " Nf6");
        QCOMPARE(label("NextMove"), QString("After Nf6"));
        // The move number goes up after Black's reply: it is still 1 after e4 and becomes 2 after
        // Nf6.
        QCOMPARE(label("NextMove2"), QString("2: White to move"));
        QCOMPARE(label("MovesTitle"), QString("30 valid moves"));
    }

    void ctrlClickAtTheEndMakesAVariation() {
        clickLine(kNew + "  d4", Qt::ControlModifier);
        // Ctrl still plays the move, but the new node is not part of the game line, unlike the one
        // a plain click makes.
        QVERIFY(!current()->isGame);
    }

    void dragOnTheBoardPlaysTheMove() {
        // The press alone narrows the list to the moves of the piece on that square, here the
        // knight's moves to f3 and h3.
        QTest::mousePress(board(), Qt::LeftButton, {}, at("g1"));
        QCOMPARE(label("MovesTitle"), QString("2 moves from g1"));
        QCOMPARE(list()->count(), 2);
        QTest::mouseRelease(board(), Qt::LeftButton, {}, at("g1"));
        QCOMPARE(list()->count(), 2); // still narrowed: the user may pick from the list
        // There is no second press: g1 is still remembered from the first one, so a release on f3
        // completes the move.
        QTest::mouseRelease(board(), Qt::LeftButton, {}, at("f3"));
        QCOMPARE(current()->longMove, std::string("Ng1-f3"));
        QCOMPARE(label("NextMove"), QString("After Nf3"));
        QCOMPARE(label("MovesTitle"), QString("20 valid moves"));

        // Two different refusals follow with Black to move. A black pawn is asked to make an
        // impossible move, and then a White piece is moved out of turn.
        drag("e7", "e4");
        QCOMPARE(ui->messages(), std::vector<std::string>{"e7 to e4, this is not a valid move"});
        QCOMPARE(list()->count(), 20); // the full list is back
        drag("d1", "d3");
        QCOMPARE(ui->messages().back(), std::string("d1 : Not its turn to move!"));
    }

    void pageUpGoesBackAndPageDownForward() {
        drag("e2", "e4");
        drag("e7", "e5");
        // Two moves were played, so the second PageUp reaches the start and the third can only
        // beep. The key is sent to the list and to the comment box in turn, as it must work from
        // both.
        QTest::keyClick(list(), Qt::Key_PageUp);
        QCOMPARE(label("NextMove"), QString("After  e4"));
        QCOMPARE(label("NextMove2"), QString("1: Black to move"));
        // The move that was stepped back over stays in the tree and now heads the list, with "*"
        // for the game line.
        QCOMPARE(list()->item(0)->text(), QString("*  e5"));
        QTest::keyClick(window->findChild<QPlainTextEdit*>("CommentMemo"), Qt::Key_PageUp);
        QCOMPARE(label("NextMove"), QString());
        QCOMPARE(window->session().position().plyCount, 0);
        QTest::keyClick(list(), Qt::Key_PageUp);
        QCOMPARE(ui->beeps.size(), size_t(1)); // nothing before the start
        QTest::keyClick(list(), Qt::Key_PageDown);
        QCOMPARE(label("NextMove"), QString("After  e4"));
        QVERIFY(ui->messages().empty());
    }

    void enterPlaysTheSelectedLine() {
        // With nothing selected, Return gives a message and plays nothing. Making row 0 current
        // also selects it, and that row holds a3.
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(ui->messages(), std::vector<std::string>{"You must select an item in the list"});
        list()->setCurrentRow(0);
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(current()->longMove, std::string(" a2-a3"));
    }

    void checkmateIsAnnounced() {
        drag("f2", "f3");
        drag("e7", "e5");
        drag("g2", "g4");
        drag("d8", "h4");
        // The whole list of messages is compared, so the three moves before the mate must have
        // caused none.
        QCOMPARE(ui->messages(), std::vector<std::string>{"Checkmate"});
        QCOMPARE(label("MovesTitle"), QString("0 valid moves"));
        QCOMPARE(window->findChild<QPlainTextEdit*>("CommentMemo")->toPlainText(), QString(" # "));
    }

    void commentBoxEditsTheNodeComment() {
        drag("e2", "e4");
        auto* memo = window->findChild<QPlainTextEdit*>("CommentMemo");
        memo->setFocus();
        QTest::keyClicks(memo, "Sharp");
        // The typed text is in the node already, although the box still has the focus and no other
        // move was chosen.
        QCOMPARE(current()->comment, std::string("Sharp"));
        // Text set in one go doesn't pass through key presses, so the limit has to work on the
        // text itself: 4100 characters go in and 4000 are kept.
        memo->setPlainText(QString(4100, 'x'));
        QCOMPARE(current()->comment.size(), size_t(4000));
        QTest::keyClick(memo, Qt::Key_PageUp);
        QCOMPARE(memo->toPlainText(), QString());
        QTest::keyClick(list(), Qt::Key_PageDown);
        QCOMPARE(memo->toPlainText(), QString(4000, 'x'));
    }

    void blackAtBottomTurnsTheBoard() {
        window->session().setOrientation(zrk::ViewOrientation::Black);
        // The orientation is set in the session, past the window, so the window has to be told to
        // draw itself again. The labels keep their names and change their texts.
        window->redraw();
        QCOMPARE(label("la"), QString("h"));
        QCOMPARE(label("l1"), QString("8"));
        // Cell (0, 336) is the leftmost column and the eighth row, as 7 * 48 = 336. The bitmap is
        // converted to RGB32 before the two images are compared.
        const QImage picture = static_cast<zrk::BoardImageWidget*>(board())->picture();
        // h8, a dark square with the black rook, is drawn at the bottom left.
        QCOMPARE(picture.copy(0, 336, 48, 48),
                 QImage(":/bitmaps/brd.bmp").convertToFormat(QImage::Format_RGB32));
        // With Black at the bottom, b1 is the second square from the right in the top row.
        QTest::mousePress(board(), Qt::LeftButton, {}, QPoint(6 * 48 + 24, 24));
        QCOMPARE(label("MovesTitle"), QString("2 moves from b1"));
        // Seen from Black's side, c3 is column 8 - 3 = 5 and row 3 - 1 = 2, both counted from 0.
        QTest::mouseRelease(board(), Qt::LeftButton, {}, QPoint(5 * 48 + 24, 2 * 48 + 24));
        QCOMPARE(current()->longMove, std::string("Nb1-c3"));
        QVERIFY(ui->messages().empty());
    }

    void aPartBitmapSetIsReported() {
        QTemporaryDir dir;
        QVERIFY(QImage(":/bitmaps/wpl.bmp").save(dir.filePath("WPL.BMP"), "BMP"));
        // A folder holding part of the set is refused as a whole, with one message that names one
        // missing file and one warning beep.
        QVERIFY(!window->loadBitmaps(dir.path().toStdString()));
        const std::string expected = "Unable to open all the 26 BMP files for boardimages : " +
                                     dir.filePath("bpl.bmp").toStdString();
        QCOMPARE(ui->messages(), std::vector<std::string>{expected});
        QCOMPARE(ui->beeps, std::vector<zrk::BeepKind>{zrk::BeepKind::Warning});

        // A whole set, however its names are spelt, is taken instead of the built-in one.
        for (const std::string_view name : zrk::kBitmapNames) {
            QImage image(48, 48, QImage::Format_RGB32);
            // With all the images in one colour, the pixel tested below must be blue whatever
            // piece or square is drawn there.
            image.fill(Qt::blue);
            const QString file = QString::fromLatin1(name.data(), name.size()).toUpper() + ".bmp";
            QVERIFY(image.save(dir.filePath(file), "BMP"));
        }
        QVERIFY(window->loadBitmaps(dir.path().toStdString()));
        window->redraw();
        const QImage picture = static_cast<zrk::BoardImageWidget*>(board())->picture();
        QCOMPARE(picture.pixelColor(200, 200), QColor(Qt::blue));
    }

    void aBitmapCutShortIsReported() {
        QTemporaryDir dir;
        for (const std::string_view name : zrk::kBitmapNames) {
            const QString file = QString::fromLatin1(name.data(), name.size()) + ".bmp";
            QVERIFY(QFile::copy(":/bitmaps/" + file, dir.filePath(file)));
        }
        // A copy broken off half-way through its pixels.
        QFile cut(dir.filePath("wnd.bmp"));
        // Files copied out of Qt resources are read-only, so they need write permission before
        // they can be cut.
        QVERIFY(cut.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // Cutting the end leaves the header at the front in place, so the damage shows only when
        // the pixels are read.
        QVERIFY(cut.resize(cut.size() / 2));
        cut.close();
        QVERIFY(!window->loadBitmaps(dir.path().toStdString()));
        const std::string expected = "Unable to open all the 26 BMP files for boardimages : " +
                                     dir.filePath("wnd.bmp").toStdString();
        QCOMPARE(ui->messages(), std::vector<std::string>{expected});
    }

    void aLineOfNoMoveIsAnInternalError() {
        window->session().setShortAlgebraic(false);
        // The line is added to the widget alone, so no legal move stands behind it: at the start
        // the pawn on e2 blocks the queen's way to h5.
        list()->addItem(kNew + " Qd1-h5");
        list()->setCurrentRow(list()->count() - 1);
        QTest::keyClick(list(), Qt::Key_Return);
        // The mark appears as the single byte A0 in the error text, not as the two bytes UTF-8
        // would use.
        QCOMPARE(ui->fatalErrors(), std::vector<std::string>{"PlaySelected \xA0 Qd1-h5"});
    }

    // The comment box keeps text of any script, and its limit counts characters: a paste of
    // Chinese characters and emoji is cut after the last whole character that fits.
    void commentBoxKeepsEveryScriptAndCountsCharacters() {
        drag("e2", "e4");
        auto* memo = window->findChild<QPlainTextEdit*>("CommentMemo");
        memo->setFocus();
        const QString karpov =
            QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2");
        memo->insertPlainText(karpov);
        // The node holds UTF-8, so these six letters take twelve bytes.
        QCOMPARE(current()->comment,
                 std::string("\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 3,900 characters of three bytes, then emoji of four bytes (two units of a QString).
        constexpr int kChinese = 3900;
        // With the limit of 4000 this leaves room for 100 emoji, half of the 200 pasted. Counting
        // QString units would keep just 50 of them, and counting bytes would cut even the Chinese
        // text.
        constexpr int kEmoji = int(zrk::kMaxCommentText) - kChinese;
        memo->setPlainText(QString(QChar(0x674E)).repeated(kChinese) + emoji.repeated(200));
        std::string kept;
        for (int i = 0; i < kChinese; ++i) kept += "\xE6\x9D\x8E";
        for (int i = 0; i < kEmoji; ++i) kept += "\xF0\x9F\x98\x80";
        QCOMPARE(current()->comment, kept);
        // The box is cut along with the node, so the user sees what is kept.
        QCOMPARE(memo->toPlainText(),
                 QString(QChar(0x674E)).repeated(kChinese) + emoji.repeated(kEmoji));
    }
};

int main(int argc, char** argv) {
    // QApplication picks its platform plugin when it is constructed, so this has to be set first.
    // "offscreen" lets the test run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_test.moc"
