/*
 * Drives the compression window with clicks and key presses on a temporary directory, then
 * compares the widgets and the bytes on disk with what was put there. Qt Test calls init before
 * and cleanup after each test slot, so the slots share nothing but the freshly made directory and
 * the two texts in big_ and tiny_. A click on DoIt returns only once the run is over, which is why
 * results are read straight after it.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <memory>

#include "platform/atomic_file.h"
#include "record/game_file_fixtures.h"
#include "record/qt/compress_form.h"

namespace zrk {

namespace {

// The path goes through QFile::encodeName because the file helpers take the name as bytes in the
// system's file name encoding.
std::string readFile(const QString& path) {
    std::string bytes;
    readWholeFile(QFile::encodeName(path).toStdString(), bytes);
    return bytes;
}

void writeFile(const QString& path, const std::string& text) {
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << text;
}

QStringList gridRow(const zrk::TRowTable* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << grid->text(row, c);
    return cells;
}

// Pictures of the window for a look by eye, when ZRK_SCREENSHOTS names a directory.
void screenshot(QWidget& window, const char* name) {
    const QByteArray dir = qgetenv("ZRK_SCREENSHOTS");
    // With the variable unset or empty the array is empty, so an ordinary run writes no pictures.
    if (!dir.isEmpty()) window.grab().save(QString(dir) + "/" + name + ".png");
}

} // namespace

class CompressFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::string big_, tiny_;

    QString path(const QString& name) const { return dir_->path() + "/" + name; }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // The 120-move text gets compressed and the one-move text without comments ends up as
        // Ignored, so one run shows both kinds of row.
        big_ = testing::gameFileText({.moves = 120, .variations = 15});
        tiny_ = testing::gameFileText({.moves = 1, .comments = false});
        writeFile(path("0001.ZRK"), big_);
        writeFile(path("b.zrk"), tiny_);
        // This file and sub/inner.zrk hold compressible text too, so a run that wrongly took them
        // in would show in the file count and the grid.
        writeFile(path("notes.txt"), big_);
        QVERIFY(QDir(dir_->path()).mkpath("sub"));
        writeFile(path("sub/inner.zrk"), big_);
    }

    // Destroying the QTemporaryDir removes the directory and its files.
    void cleanup() { dir_.reset(); }

    void runShowsTheReportGrid() {
        TCompressForm form;
        form.setStartDir(QFile::encodeName(dir_->path()).toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QString("ZRK Compression"));
        QCOMPARE(form.FCount->text(), QString("2 files"));
        QVERIFY(form.DirList->isVisible());
        QVERIFY(!form.CGrid->isVisible() && !form.Gauge->isVisible() && !form.Abandon->isVisible());
        QVERIFY(!form.DirList->findItems("sub", Qt::MatchEndsWith).isEmpty());
        screenshot(form, "compress_form_idle");

        QTest::mouseClick(form.DoIt, Qt::LeftButton);

        const std::string compressed = readFile(path("0001.ZRK"));
        QVERIFY(compressed.size() < big_.size());
        // The expected sizes come from the text written by init and the file now on disk, so the
        // grid is not checked against its own figures.
        const QString oldSize = QString::number(big_.size());
        const QString newSize = QString::number(compressed.size());
        const QString percent = QString::fromStdString(compressionPercentText(
            static_cast<long>(big_.size()), static_cast<long>(compressed.size())));
        // Four rows are the headings, the two game files and the total. The ignored file does not
        // count in the total, which therefore repeats the figures of 0001.ZRK.
        QCOMPARE(form.CGrid->rowCount(), 4);
        QCOMPARE(gridRow(form.CGrid, 0), (QStringList{"Name", "Old", "New", "New/Old %"}));
        QCOMPARE(gridRow(form.CGrid, 1),
                 (QStringList{path("0001.ZRK"), oldSize, newSize, percent}));
        QCOMPARE(gridRow(form.CGrid, 2),
                 (QStringList{path("b.zrk"), QString::number(tiny_.size()), "", "Ignored"}));
        QCOMPARE(gridRow(form.CGrid, 3),
                 (QStringList{"Total (compressed files)", oldSize, newSize, percent}));
        QCOMPARE(form.CGrid->columnWidth(0), 380);
        QCOMPARE(form.CGrid->columnWidth(3), 72);
        QVERIFY(form.CGrid->isVisible() && !form.DirList->isVisible() && !form.DoIt->isVisible());
        QVERIFY(!form.Gauge->isVisible() && !form.Abandon->isVisible());
        QVERIFY(form.OKBtn->isEnabled());
        // The run covers the chosen directory alone and does not go down into sub.
        QCOMPARE(readFile(path("sub/inner.zrk")), big_);
        screenshot(form, "compress_form_report");

        // Opened again, the window is back at its start directory, ready for another run.
        form.hide();
        form.show();
        QVERIFY(form.DirList->isVisible() && form.DoIt->isVisible() && !form.CGrid->isVisible());
    }

    void choosingASubdirectoryListsItsFiles() {
        TCompressForm form;
        form.setStartDir(QFile::encodeName(dir_->path()).toStdString());
        form.show();
        const auto items = form.DirList->findItems("sub", Qt::MatchEndsWith);
        QCOMPARE(items.size(), 1);
        form.DirList->setCurrentItem(items.front());
        QTest::keyClick(form.DirList, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(form.directory()), path("sub"));
        QCOMPARE(form.FCount->text(), QString("1 files"));
    }

    void abandonClosesTheWindowAndLeavesTheFiles() {
        TCompressForm form;
        form.setStartDir(QFile::encodeName(dir_->path()).toStdString());
        form.show();
        // The click arrives while the run lets events run after a pass of the first file.
        QTimer clicker;
        // A timer with interval 0 fires whenever events are handled. Ticks from before the run
        // return at once, and the first tick during it stops the timer, so Abandon is clicked a
        // single time.
        connect(&clicker, &QTimer::timeout, &form, [&] {
            if (!form.running()) return;
            clicker.stop();
            screenshot(form, "compress_form_running");
            QTest::mouseClick(form.Abandon, Qt::LeftButton);
        });
        clicker.start(0);
        QTest::mouseClick(form.DoIt, Qt::LeftButton);
        // A timer still active would mean that no tick came during the run, and nothing was
        // abandoned.
        QVERIFY(!clicker.isActive());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(readFile(path("0001.ZRK")), big_);
        QCOMPARE(form.CGrid->rowCount(), 2); // the headings and the file it stopped in
    }
};

} // namespace zrk

int main(int argc, char** argv) {
    // This has to come before the QApplication, whose constructor picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zrk::CompressFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "compress_form_test.moc"
