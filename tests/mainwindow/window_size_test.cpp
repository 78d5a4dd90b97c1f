// The main window at its default size and larger: the board grows, the mouse finds the squares
// at their new size, the list and the comment box take the rest; and the caption's marker of
// unsaved changes.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>

#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"

namespace {

// Every control of the client area by its place in the tree of children, with its geometry.
std::map<QString, QRect> geometries(QWidget* root) {
    std::map<QString, QRect> places;
    const std::function<void(QWidget*, const QString&)> walk = [&](QWidget* widget,
                                                                   const QString& path) {
        int k = 0;
        for (QObject* child : widget->children())
            if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow()) {
                const QString name = path + "/" + QString::number(k++) + control->objectName();
                places[name] = control->geometry();
                walk(control, name);
            }
    };
    walk(root, QString());
    return places;
}

} // namespace

class WindowSizeTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QWidget* widget(const char* name) { return window->findChild<QWidget*>(name); }
    QWidget* client() { return window->centralWidget(); }
    QWidget* board() { return widget("BoardImage"); }
    QPlainTextEdit* comment() { return window->findChild<QPlainTextEdit*>("CommentMemo"); }
    int square() { return board()->width() / 8; }
    // The centre of a square with White at the bottom, at the board's present size.
    QPoint at(const char* name) {
        const int size = square();
        return {(name[0] - 'a') * size + size / 2, (8 - (name[1] - '0')) * size + size / 2};
    }
    void drag(const char* from, const char* to) {
        QTest::mousePress(board(), Qt::LeftButton, {}, at(from));
        QTest::mouseRelease(board(), Qt::LeftButton, {}, at(to));
    }
    void resizeClient(int width, int height) {
        window->resize(width, height + window->height() - client()->height());
        QApplication::processEvents();
        QCOMPARE(client()->size(), QSize(width, height));
    }
    // The caption as the platform shows it, the placeholder worked out.
    QString shownCaption() { return window->windowHandle()->title(); }

private slots:
    void init() {
        freshWindowFakes();
        cancelUnanswered = true; // the new game's details stay as they are
        createWindow(ports());
        window->New1Click();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { dropWindow(); }

    void theDefaultSizeIsTheFixedLayoutAndTheSmallest() {
        QCOMPARE(client()->size(), QSize(632, 433));
        QCOMPARE(board()->geometry(), QRect(24, 32, 384, 384));
        QCOMPARE(list()->geometry(), QRect(424, 104, 177, 226));
        QCOMPARE(comment()->geometry(), QRect(414, 334, 217, 94));
        QCOMPARE(widget("ToolBar")->geometry(), QRect(0, 0, 632, 33));
        QCOMPARE(widget("la")->pos(), QPoint(42, 417));
        QCOMPARE(widget("l8")->pos(), QPoint(8, 48));
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(board()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 static_cast<zrk::BoardImageWidget*>(board())->picture());

        // Shown at the default size, every control keeps the place it was made with.
        zrk::MainWindowPorts ports;
        ports.ui = ui.get();
        ports.startDir = dir->path().toStdString();
        zrk::TChess fresh(ports);
        const std::map<QString, QRect> made = geometries(fresh.centralWidget());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(fresh.centralWidget()->size(), QSize(632, 433));
        QCOMPARE(geometries(fresh.centralWidget()), made);
        fresh.close();

        // Larger and back: every control of the client area has its old place again.
        const std::map<QString, QRect> before = geometries(client());
        resizeClient(1000, 800);
        QVERIFY(board()->width() > 384);
        resizeClient(632, 433);
        QCOMPARE(geometries(client()), before);
        window->resize(300, 200); // refused below the minimum
        QApplication::processEvents();
        QCOMPARE(client()->size(), QSize(632, 433));
    }

    void aLargerWindowGrowsTheBoardAndTheList() {
        resizeClient(1000, 800);
        const QRect boardPlace = board()->geometry();
        QCOMPARE(boardPlace.width(), boardPlace.height());
        QCOMPARE(boardPlace.width() % 8, 0);
        QVERIFY2(boardPlace.width() >= 600, qPrintable(QString::number(boardPlace.width())));
        QCOMPARE(boardPlace.topLeft(), QPoint(24, 32));
        QVERIFY(list()->width() > 177 && list()->height() > 226);
        QVERIFY(comment()->width() > 217 && comment()->height() > 94);
        QCOMPARE(widget("ToolBar")->width(), 1000);

        // The board is the picture scaled square by square: the empty squares of the middle ranks
        // are whole squares of their bitmap's colour, at their new size, up to their edges.
        const QImage picture = static_cast<zrk::BoardImageWidget*>(board())->picture();
        const QImage shown = board()->grab().toImage();
        QCOMPARE(shown.size(), boardPlace.size());
        for (int column = 0; column < 8; ++column)
            for (int row = 2; row < 6; ++row) {
                const QColor colour = picture.pixelColor(column * 48 + 24, row * 48 + 24);
                for (const int x : {0, square() / 2, square() - 1})
                    for (const int y : {0, square() / 2, square() - 1})
                        QCOMPARE(shown.pixelColor(column * square() + x, row * square() + y),
                                 colour);
            }

        // The coordinates stay beside their file and rank; nothing overlaps or leaves the window.
        for (int k = 0; k < 8; ++k) {
            const QRect file = widget(QString("l%1").arg(QChar('a' + k)).toLatin1())->geometry();
            const QRect rank = widget(QString("l%1").arg(k + 1).toLatin1())->geometry();
            QCOMPARE((file.center().x() - boardPlace.left()) / square(), k);
            QVERIFY(file.top() > boardPlace.bottom());
            QCOMPARE((boardPlace.bottom() - rank.center().y()) / square(), k);
            QVERIFY(rank.right() < boardPlace.left());
        }
        const std::vector<QWidget*> controls = {board(),
                                                list(),
                                                comment(),
                                                widget("NextMove"),
                                                widget("MovesTitle"),
                                                widget("NextGame"),
                                                widget("la"),
                                                widget("lh"),
                                                widget("l1"),
                                                widget("l8")};
        for (size_t i = 0; i < controls.size(); ++i) {
            QVERIFY2(client()->rect().contains(controls[i]->geometry()),
                     qPrintable(controls[i]->objectName()));
            for (size_t j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " " + controls[j]->objectName()));
        }
        // The panels over the list stay over it.
        QVERIFY(list()->geometry().contains(widget("LastFewBox")->geometry().topLeft()));
        QVERIFY(client()->rect().contains(widget("LastFewBox")->geometry()));
        QVERIFY(board()->geometry().contains(widget("DirectoryListBox")->geometry()));
        QVERIFY(widget("LibraryReport")->geometry().contains(list()->geometry()));
        QCOMPARE(widget("LibGauge")->geometry().left(), list()->geometry().left());
        QCOMPARE(widget("LibGauge")->width(), list()->width());
        for (const char* panel : {"Importing", "DifferPanel", "CalendarGroup"})
            QVERIFY2(client()->rect().contains(widget(panel)->geometry()), panel);
        QVERIFY(widget("Importing")->geometry().left() > boardPlace.right());
        QVERIFY(client()->rect().contains(widget("SetUp")->geometry()));
        for (QWidget* covered :
             {static_cast<QWidget*>(list()), widget("NextMove"), widget("MovesTitle")})
            QVERIFY(widget("SetUp")->geometry().contains(covered->geometry()));
        QVERIFY(!widget("SetUp")->geometry().intersects(board()->geometry()));
    }

    void theMouseFindsTheSquaresAtTheirNewSize() {
        resizeClient(1000, 800);
        QVERIFY(square() > 48);
        drag("e2", "e4");
        QCOMPARE(window->session().tree.currentNode->longMove, std::string(" e2-e4"));
        // A press narrows the list to the moves of the piece under it.
        QTest::mouseClick(board(), Qt::LeftButton, {}, at("g8"));
        QCOMPARE(window->findChild<QLabel*>("MovesTitle")->text(), QString("2 moves from g8"));
        QCOMPARE(list()->count(), 2);
        drag("g8", "f6");
        QCOMPARE(window->session().tree.currentNode->longMove, std::string("Ng8-f6"));
        QVERIFY(ui->messages().empty());

        // The set-up panel's item goes on the square under the press.
        ui->script({zrk::Answer::No}); // the game played is not kept
        window->action("Create")->trigger();
        QVERIFY(window->setUpMode());
        QTest::mouseClick(widget("Choice"), Qt::LeftButton, {}, QPoint(24, 5 * 48 + 24));
        QTest::mouseClick(board(), Qt::LeftButton, {}, at("c3"));
        QCOMPARE(int(window->setUpBoard().board[zrk::cellIndex(3, 3)]), int(zrk::WhiteKing));
    }

    void aMaximisedWindowGrowsTheBoard() {
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QTRY_VERIFY(client()->height() > 433);
        const QRect boardPlace = board()->geometry();
        QCOMPARE(boardPlace.width(), boardPlace.height());
        QVERIFY(boardPlace.width() > 384);
        QVERIFY(client()->rect().contains(comment()->geometry()));
        QVERIFY(!comment()->geometry().intersects(list()->geometry()));
        QVERIFY(list()->geometry().left() > boardPlace.right());
    }

    void theCaptionMarksUnsavedChanges() {
        QCOMPARE(window->windowTitle(), QString("ZRK Chess : "));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(shownCaption(), QString("ZRK Chess : "));

        drag("e2", "e4");
        QVERIFY(window->isWindowModified());
        QCOMPARE(shownCaption(), QString("ZRK Chess : *"));

        dialogs->scriptSave(path("a[*]b.zrk"));
        window->action("SaveAs1")->trigger();
        QVERIFY(ui->messages().empty());
        const QString saved = "ZRK Chess : " + dir->filePath("a[*]b.zrk");
        QVERIFY(!window->isWindowModified());
        QCOMPARE(shownCaption(), saved);

        // A key typed into the comment box marks the game at once.
        comment()->setFocus();
        QTest::keyClicks(comment(), "x");
        QVERIFY(window->isWindowModified());
        QCOMPARE(shownCaption(), saved + "*");

        dialogs->scriptSave(path("plain.zrk"));
        window->action("SaveAs1")->trigger();
        QCOMPARE(window->windowTitle(), "ZRK Chess : " + dir->filePath("plain.zrk"));
        QCOMPARE(shownCaption(), window->windowTitle());
    }
};

QTEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"
