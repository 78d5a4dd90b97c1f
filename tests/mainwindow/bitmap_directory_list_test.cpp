// The bitmap directory list driven by mouse and keys, and a chosen set that is not whole.
#include "mainwindow/qt/bitmap_directory_list.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/qt/bitmap_set.h"

namespace {

// One emission of the chosen signal, stored so that a test can count the choices as well as
// compare their texts.
struct Choice {
    std::string path;
    std::string entry;
};

// Writes the 26 bitmaps of one colour into dir, all but those named in left out.
bool writeSet(const QString& dir, QColor colour, const QStringList& leftOut = {}) {
    // The names in kBitmapNames carry no extension, so leftOut takes bare names such as "wnd". A
    // name left out is skipped, not deleted, so a file from an earlier call stays. The first
    // failed save ends the loop, with the earlier files already written.
    for (const std::string_view name : zrk::kBitmapNames) {
        const QString file = QString::fromLatin1(name.data(), name.size());
        if (leftOut.contains(file)) continue;
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(colour);
        if (!image.save(QDir(dir).filePath(file + ".bmp"), "BMP")) return false;
    }
    return true;
}

} // namespace

class BitmapDirectoryListTest : public QObject {
    Q_OBJECT

private:
    // Shared by the whole run: initTestCase fills it once, and the tests only read it.
    QTemporaryDir root;
    // Has no parent, so cleanup must delete it. A new one for each test means that no directory or
    // waiting click carries over.
    zrk::TBitmapDirectoryList* list = nullptr;
    std::vector<Choice> choices;

    std::string pathOf(const QString& name) {
        return QFile::encodeName(root.filePath(name)).toStdString();
    }
    QStringList entries() {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    QPoint centreOf(const QString& entry) {
        // The rectangle is in viewport coordinates, so events must go to list->viewport(), not to
        // the list. Unless exactly one row matches, the point (-1, -1) lies outside the viewport
        // and hits no row.
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        return items.size() == 1 ? list->visualItemRect(items.front()).center() : QPoint(-1, -1);
    }
    // A double click as the window system delivers it: press, release, press, double click,
    // release.
    void doubleClick(const QString& entry) {
        // Worked out once, before the first event, because going into a directory replaces the
        // rows and the entry may be gone by the last release.
        const QPoint at = centreOf(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Lets a single click's wait for a second click run out.
    static void waitOutDoubleClickTime() {
        // Waits with the event loop running, so that timers can fire. With the 40 ms set in
        // initTestCase this is 120 ms.
        QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() * 3);
    }

private slots:
    void initTestCase() {
        QApplication::styleHints()->setMouseDoubleClickInterval(40);
        QVERIFY(root.isValid());
        // WOOD.BMP is a directory in spite of its name, while notes.txt is a plain file that must
        // stay out of the list.
        QVERIFY(QDir(root.path()).mkpath("WOOD.BMP"));
        QVERIFY(QDir(root.path()).mkpath("plain/inner"));
        QFile(root.filePath("notes.txt")).open(QIODevice::WriteOnly);
    }
    void init() {
        choices.clear();
        list = new zrk::TBitmapDirectoryList;
        connect(list, &zrk::TBitmapDirectoryList::chosen, this,
                [this](const std::string& path, const std::string& entry) {
                    choices.push_back({path, entry});
                });
        list->setDirectory(pathOf(""));
        list->resize(200, 300);
        list->show();
        // Click points come from the rows as laid out, so the window has to be up before a test
        // asks for one.
        QVERIFY(QTest::qWaitForWindowExposed(list));
    }
    void cleanup() { delete list; }

    void listsTheParentAndTheSubdirectories() {
        // The order counts too: "plain" stands before "WOOD.BMP", which a plain byte comparison
        // would turn round, as capitals sort before small letters.
        QCOMPARE(entries(), QStringList({"..", "plain", "WOOD.BMP"}));
        QCOMPARE(list->toolTip(), QString("Select a *.BMP directory"));
    }

    void aClickChoosesTheEntry() {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf("WOOD.BMP"));
        // The choice arrives after the double click time has passed, so this polls with the event
        // loop running instead of comparing at once.
        QTRY_COMPARE(choices.size(), size_t(1));
        QCOMPARE(choices[0].path, pathOf("WOOD.BMP"));
        QCOMPARE(choices[0].entry, std::string("WOOD.BMP"));
        QVERIFY(list->isHidden());
    }

    void aDoubleClickGoesInAndChoosesNothing() {
        doubleClick("plain");
        QCOMPARE(list->directory(), pathOf("plain"));
        QCOMPARE(entries(), QStringList({"..", "inner"}));
        // The directory has changed already; the wait shows that the first click of the pair does
        // not choose "plain" afterwards.
        waitOutDoubleClickTime();
        QVERIFY(choices.empty());
        QVERIFY(list->isVisible());
    }

    void enterGoesInAndSpaceChooses() {
        list->setCurrentRow(1); // plain
        // Return and the keypad's Enter are separate key codes in Qt, so one goes in and the other
        // comes back up.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->directory(), pathOf("plain"));
        list->setCurrentRow(0); // ..
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(list->directory(), pathOf(""));
        QVERIFY(choices.empty());

        list->setCurrentRow(2); // WOOD.BMP
        QTest::keyClick(list, Qt::Key_Space);
        // Compared without a wait: a key has no second click to wait for.
        QCOMPARE(choices.size(), size_t(1));
        QCOMPARE(choices[0].path, pathOf("WOOD.BMP"));
    }

    void escHidesAndDropsAWaitingClick() {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf("WOOD.BMP"));
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(list->isHidden());
        // Without this wait a choice that was merely late would pass for one that was dropped.
        waitOutDoubleClickTime();
        QVERIFY(choices.empty());
    }

    // A chosen set is read beside the one in use, which stays unless all 26 files load.
    void aSetThatIsNotWholeKeepsTheOldSet() {
        QTemporaryDir dir;
        const QString wood = dir.filePath("WOOD.BMP");
        QVERIFY(QDir().mkpath(wood));
        const std::string woodPath = QFile::encodeName(wood).toStdString();
        zrk::BitmapSet set;
        QCOMPARE(set.load(QFile::encodeName(dir.path()).toStdString()), std::nullopt);
        QVERIFY(set.builtIn());
        // Kept for comparison after the failed loads, since builtIn() alone would not show a
        // changed picture.
        const QImage builtInDark = set.bitmap(zrk::kDarkSquareBitmap);

        const std::string prefix = "Unable to open all the 26 BMP files for boardimages : ";
        // No file at all: the built-in set is for start-up only.
        QCOMPARE(set.loadReplacing(woodPath), prefix + woodPath + "/wpl.bmp");
        // 25 files.
        QVERIFY(writeSet(wood, Qt::red, {"wnd"}));
        QCOMPARE(set.loadReplacing(woodPath), prefix + woodPath + "/wnd.bmp");
        // 26 files, one of them no bitmap.
        QFile broken(wood + "/wnd.bmp");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a bitmap");
        // Closing flushes the text to disk, so the loader meets a file that exists but cannot be
        // decoded.
        broken.close();
        QCOMPARE(set.loadReplacing(woodPath), prefix + woodPath + "/wnd.bmp");
        QVERIFY(set.builtIn());
        // The other 25 files were good and red, so an equal picture shows that none of them
        // slipped into the set in use.
        QCOMPARE(set.bitmap(zrk::kDarkSquareBitmap), builtInDark);

        // Also overwrites the broken wnd.bmp, which makes the set whole.
        QVERIFY(writeSet(wood, Qt::red));
        QCOMPARE(set.loadReplacing(woodPath), std::nullopt);
        QVERIFY(!set.builtIn());
        QCOMPARE(set.bitmap(zrk::kDarkSquareBitmap).pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(set.mirroredKnight(0).pixelColor(10, 10), QColor(Qt::red));
    }
};

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction. The
    // offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BitmapDirectoryListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bitmap_directory_list_test.moc"
