// Printing and the small tools of the Info menu, driven through the menus as the user drives
// them: Print Setup and Print Game into a PDF file, looked at as pictures; the calendar panel; the
// room left for moves; the other programs running.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "mainwindow/knight_game.h"
#include "mainwindow/qt/calendar_panel.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/print_painter.h"
#include "mainwindow/window_harness.h"

using zrk::Answer;

namespace {

struct ScriptedTasks : zrk::RunningTasks {
    std::vector<std::string> names;
    std::vector<std::string> moduleNames() const override { return names; }
};

// The share of a rectangle of the picture that is not white paper.
double inkShare(const QImage& page, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 245) ++ink;
    return double(ink) / (area.width() * area.height());
}

} // namespace

class MainFormPrintTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    // A new game, its details dialog left as it comes.
    void newGame() {
        window->New1Click();
        shownDialogs.clear();
    }
    void trigger(const char* name) {
        QAction* item = window->action(name);
        QVERIFY2(item && item->isEnabled(), name);
        item->trigger();
    }
    zrk::TCalendarPanel* calendar() {
        return window->findChild<zrk::TCalendarPanel*>("CalendarGroup");
    }
    // The pages of a PDF file as pictures of 40 dots an inch.
    std::vector<QImage> pages(const QString& pdf) {
        const int status = QProcess::execute("pdftoppm", {"-png", "-r", "40", pdf, inDir("page")});
        if (status != 0) qWarning("pdftoppm (poppler-utils) did not run: %d", status);
        std::vector<QImage> images;
        for (int k = 1; QFileInfo::exists(inDir("page") + QString("-%1.png").arg(k)); ++k)
            images.emplace_back(inDir("page") + QString("-%1.png").arg(k));
        return images;
    }

private slots:
    void init() {
        freshWindowFakes();
        clock = zrk::testing::FixedClock{{1999, 12, 15}};
        answerEveryDialog = true;
        zrk::MainWindowPorts windowPorts = ports();
        windowPorts.clock = &clock;
        window = std::make_unique<zrk::TChess>(windowPorts);
        window->show();
        // Never the machine's own printer: every print of these tests goes into a file.
        window->printer().setOutputFormat(QPrinter::PdfFormat);
        window->printer().setOutputFileName(QString());
    }
    void cleanup() { dropWindow(); }

    void setupAndPrintGiveTwoSheetsWithTheDiagram() {
        QVERIFY(!window->action("NewPrint1")->isEnabled());
        newGame();
        window->session().header.myReference = "Knights";
        zrk::testing::playKnightMoves(window->session(), 120);
        window->redraw();

        ui->script({Answer::Yes});
        answerDialog = [this](QDialog& dialog) {
            if (auto* setup = qobject_cast<QPrintDialog*>(&dialog)) {
                setup->printer()->setOutputFileName(inDir("game.pdf"));
                dialog.setResult(QDialog::Accepted);
            }
        };
        trigger("PrintSetup1");
        QCOMPARE(ui->questions(),
                 std::vector<std::string>{"Print board diagram (as well as moves)?"});
        QVERIFY(window->session().settings.printDiagram);

        answerDialog = [](QDialog& dialog) { dialog.setResult(QDialog::Rejected); };
        trigger("NewPrint1");
        QCOMPARE(shownDialogs, (QStringList{"PrinterSetupDialog", "PrintFontDialog"}));
        QCOMPARE(window->printer().docName(), QString("ZAVERORU - Knights"));
        QVERIFY(ui->messages().empty());

        const std::vector<QImage> sheets = pages(inDir("game.pdf"));
        QCOMPARE(sheets.size(), size_t(2));
        // Places on the pictures, 40 dots an inch, from the printable area's top left corner and
        // in parts of its height H: the unit u is H/11.
        const QRectF printable = window->printer().pageRect(QPrinter::Inch);
        const int h = qRound(printable.height() * 40);
        const QPoint origin = (printable.topLeft() * 40).toPoint();
        auto area = [&](int left, int top, int width, int height) {
            return QRect(left, top, width, height).translated(origin);
        };
        const QImage& first = sheets[0];
        // The diagram: a board of 2u from (u, u/2) on.
        QVERIFY(inkShare(first, area(h / 11 + 2, h / 22 + 2, 2 * h / 11 - 4, 2 * h / 11 - 4)) >
                0.9);
        // The first column of moves, 36 rows of u/5 from 13u/4 on, and nothing right of the third.
        QVERIFY(inkShare(first, area(h / 11, 13 * h / 44, h / 5, 36 * h / 55)) > 0.03);
        QCOMPARE(inkShare(first, area(7 * h / 11, 0, first.width() - 7 * h / 11 - origin.x(), h)),
                 0.0);
        // The second sheet: twelve rows in the first column, nothing above them.
        QVERIFY(inkShare(sheets[1], area(h / 11, 13 * h / 44, h / 5, 12 * h / 55)) > 0.03);
        QCOMPARE(inkShare(sheets[1], area(0, 0, h / 2, 13 * h / 44 - 2)), 0.0);
    }

    void printingToAFileWithoutANameAsksForOne() {
        newGame();
        zrk::testing::playKnightMoves(window->session(), 3);
        dialogs->scriptSave(std::nullopt);
        trigger("NewPrint1");
        QVERIFY(shownDialogs.empty()); // cancelled before the font was asked for
        dialogs->scriptSave(inDir("named.pdf").toStdString());
        trigger("NewPrint1");
        QCOMPARE(dialogs->calls.size(), size_t(2));
        QVERIFY(dialogs->calls[1].save);
        QCOMPARE(dialogs->calls[1].options.defaultExtension, std::string("pdf"));
        QVERIFY(QFileInfo(inDir("named.pdf")).size() > 0);
        QCOMPARE(pages(inDir("named.pdf")).size(), size_t(1));
    }

    // A sheet painted as on an A4 printer of 150 dots an inch: the longest comment line stays
    // inside the margins and a move number of three digits stays clear of its move.
    void longTextsArePrintedSmallerToKeepTheirPlace() {
        newGame();
        zrk::Session& session = window->session();
        session.header.comment = std::string(85, 'W');
        zrk::testing::playKnightMoves(session, 105);
        const int width = 1240, height = 1754;
        const zrk::PrintLayout layout = zrk::printLayout(session, height, width);
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.setDotsPerMeterX(5906);
        sheet.setDotsPerMeterY(5906);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.setPen(Qt::black);
        painter.setFont(zrk::defaultPrintFont());
        zrk::paintSheet(painter, layout, 0, QImage());
        painter.end();

        const int u = static_cast<int>(layout.unit);
        // The comment's row, 85 characters from the left margin, and nothing in the right one.
        const QRect commentRow(0, u / 6 + 10 * u / 4, width, u / 6);
        QVERIFY(inkShare(sheet, commentRow.adjusted(u, 0, u - width + 4 * u, 0)) > 0.05);
        QCOMPARE(inkShare(sheet, commentRow.adjusted(width - u, 0, 0, 0)), 0.0);
        // Move 100 is the 28th row of the third column, at 5u; its move starts 3u/8 right.
        const int x = 5 * u, y = 13 * u / 4 + 27 * (u / 5);
        QVERIFY(inkShare(sheet, QRect(x, y, 5 * u / 16, u / 5)) > 0.05);
        QCOMPARE(inkShare(sheet, QRect(x + 5 * u / 16 + 2, y, u / 16 - 4, u / 5)), 0.0);
        QVERIFY(inkShare(sheet, QRect(x + 3 * u / 8, y, u / 2, u / 5)) > 0.05);
    }

    void aPrintThatCannotStartSaysSo() {
        newGame();
        zrk::testing::playKnightMoves(window->session(), 1);
        window->printer().setOutputFileName(inDir("no/such/folder/game.pdf"));
        trigger("NewPrint1");
        QCOMPARE(ui->messages(), std::vector<std::string>{"Printing failed"});
    }

    void theCalendarStepsMonthsAndFollowsItsControls() {
        zrk::TCalendarPanel* panel = calendar();
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->CurrentDate->text(), QString("Dec 1999"));
        trigger("Calendar2");
        QVERIFY(panel->isVisible());
        QVERIFY(window->action("Calendar2")->isChecked());

        QTest::mouseClick(panel->SpinDown, Qt::LeftButton);
        QCOMPARE(panel->CurrentDate->text(), QString("Jan 2000"));
        QCOMPARE(panel->ScrollBar1->value(), 2000);
        QCOMPARE(panel->TabSet1->currentIndex(), 0);
        QCOMPARE(panel->Calendar1->monthShown(), 1);
        QTest::mouseClick(panel->SpinUp, Qt::LeftButton);
        QCOMPARE(panel->CurrentDate->text(), QString("Dec 1999"));
        panel->TabSet1->setCurrentIndex(5);
        QCOMPARE(panel->CurrentDate->text(), QString("Jun 1999"));
        panel->ScrollBar1->setValue(1850);
        QCOMPARE(panel->CurrentDate->text(), QString("Jun 1850"));
        QCOMPARE(panel->Calendar1->yearShown(), 1850);
        QCOMPARE(panel->Calendar1->firstDayOfWeek(), Qt::Sunday);

        QTest::mouseClick(panel->CancelBtn, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(!window->action("Calendar2")->isChecked());
        trigger("Calendar2");
        QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(200, 280));
        QVERIFY(panel->isHidden());
    }

    void freeMemoryReportsTheRoomLeft() {
        newGame();
        zrk::testing::playKnightMoves(window->session(), 2);
        trigger("Freememory1");
        QCOMPARE(ui->messages().size(), size_t(1));
        const QString text = QString::fromStdString(ui->messages().front());
        const auto match = QRegularExpression("^Room for about (\\d+) more moves$").match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const qint64 room = match.captured(1).toLongLong();
        QVERIFY(room > 0);
        QVERIFY(room <= zrk::kMaxNodeId - window->session().tree.lastId);
    }

    void otherTasksListsTheOtherProgramsEachTimeItIsShown() {
        ScriptedTasks tasks;
        tasks.names = {"zrkchess", "xterm", "Bash", "bash"};
        zrk::TRunningForm& form = window->dialogs().runningForm;
        form.setTasks(&tasks);
        answerDialog = [](QDialog& dialog) {
            dialog.show();
            dialog.hide();
        };
        trigger("OtherTasks1");
        QCOMPARE(shownDialogs, QStringList{"TRunningForm"});
        auto items = [&] {
            QStringList texts;
            for (int i = 0; i < form.Box->count(); ++i) texts << form.Box->item(i)->text();
            return texts;
        };
        QCOMPARE(items(), (QStringList{"Bash", "bash", "xterm"}));
        tasks.names = {"vim"};
        trigger("OtherTasks1");
        QCOMPARE(items(), QStringList{"vim"});
        form.setTasks(nullptr); // the machine's own list: this test program is on it
        trigger("OtherTasks1");
        QVERIFY(form.Box->count() > 0);
    }
};

QTEST_MAIN(MainFormPrintTest)
#include "mainform_print_test.moc"
