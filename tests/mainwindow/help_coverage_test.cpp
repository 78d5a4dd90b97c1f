// Help for everything the user can reach: every menu command and every window of the real main
// window leads to a page that is there, is finished, and names what it helps with.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <set>

#include "mainwindow/help_topics.h"
#include "mainwindow/qt/help_window.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/window_harness.h"
#include "resources.h"

namespace {

QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString pageSource(const QString& page) {
    QFile file(":/help/" + page);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page as the reader sees it, its blanks and line breaks made single blanks.
QString pageText(const QString& page) {
    QTextDocument document;
    document.setHtml(pageSource(page));
    return document.toPlainText().simplified();
}

// A menu caption as the page writes it: without the accelerator marks and without the function
// key shown at its end ("Game &details     F11" is "Game details").
QString captionText(QString caption) {
    caption.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), "&");
    caption = caption.simplified();
    caption.remove(QRegularExpression(" F\\d+$"));
    return caption;
}

struct MenuItem {
    QString name;
    QString caption;
};

// Every command of a menu and of the menus under it, with the menus themselves; a menu is named
// by its own name.
void collectItems(QMenu* menu, QList<MenuItem>& items) {
    items << MenuItem{menu->objectName(), menu->title()};
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu())
            collectItems(action->menu(), items);
        else
            items << MenuItem{action->objectName(), action->text()};
    }
}

// What a help page must be: there, finished, and naming what sent the reader to it. Says what is
// wrong, or nothing.
QString pageProblem(const QString& page, const QString& what, const QString& named) {
    if (page == qs(zrk::kHelpIndexPage)) return what + " has no page of its own";
    const QString text = pageText(page);
    if (text.isEmpty()) return what + ": no page " + page;
    if (text.contains("not ready", Qt::CaseInsensitive))
        return what + ": " + page + " says a part is not ready";
    if (!named.isEmpty() && !text.contains(named, Qt::CaseInsensitive))
        return what + ": " + page + " does not name \"" + named + "\"";
    return {};
}

void note(QStringList& problems, const QString& problem) {
    if (problem.isEmpty()) return;
    qWarning("%s", qPrintable(problem));
    problems << problem;
}

} // namespace

class HelpCoverageTest : public QObject, zrk::testing::MainWindowHarness<> {
    Q_OBJECT

private:
    QList<MenuItem> menuItems() {
        QList<MenuItem> items;
        for (QAction* entry : window->menuBar()->actions())
            if (entry->menu()) collectItems(entry->menu(), items); // not today's date
        collectItems(window->findChild<QMenu*>("RightMouse"), items);
        return items;
    }

private slots:
    void initTestCase() { zrk::initResources(); }

    void init() {
        freshWindowFakes();
        cancelUnanswered = true;
        createWindow(ports());
        window->New1Click();
        window->show();
    }
    void cleanup() { dropWindow(); }

    // Every menu command, of the menu bar and the right-mouse menu, has a topic of its own whose
    // page tells of it by its caption. The recent files are named by the files they open.
    void everyMenuCommandHasAPageThatNamesIt() {
        const QList<MenuItem> items = menuItems();
        QVERIFY(items.size() > 60);
        QStringList problems;
        for (const MenuItem& item : items) {
            const auto topic = zrk::findHelpTopic(item.name.toStdString());
            if (!topic) {
                note(problems, "\"" + item.caption + "\" (" + item.name + ") has no help topic");
                continue;
            }
            const bool recentFile = item.name.startsWith("NFile");
            note(problems, pageProblem(qs(zrk::helpPageName(*topic)), item.name,
                                       recentFile ? QString() : captionText(item.caption)));
        }
        QVERIFY2(problems.isEmpty(), "the help is missing for the items above");
    }

    // Every window of the program: F1 in it opens a page that names the window by its caption.
    void f1InEveryWindowOpensAPageThatNamesIt() {
        auto* help = window->findChild<zrk::THelpWindow*>("THelpWindow");
        QVERIFY(help);
        std::set<QString> seen;
        QStringList problems;
        const QList<QWidget*> windows = window->findChildren<QWidget*>();
        for (QWidget* dialog : windows) {
            if (!dialog->isWindow() || dialog == help || !dialog->objectName().startsWith("T"))
                continue;
            seen.insert(dialog->objectName());
            help->hide();
            help->Browser->clear();
            dialog->show();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // The key goes where the user's would: to what has the focus in the window.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == dialog ? focus : dialog, Qt::Key_F1);
            const QString title = dialog->windowTitle();
            dialog->hide();
            if (!help->isVisible()) {
                note(problems, "F1 in " + dialog->objectName() + " opens no help");
                continue;
            }
            note(problems,
                 pageProblem(help->Browser->source().fileName(), dialog->objectName(), title));
        }
        QVERIFY2(problems.isEmpty(), "the help is missing for the windows above");
        // The windows the table of topics names (T and a capital, as TMoveDetails) are all among
        // them.
        for (const zrk::HelpTopicName& entry : zrk::helpTopicNames()) {
            const QString name = qs(entry.name);
            if (name.size() > 1 && name[0] == 'T' && name[1].isUpper() && !name.contains('.') &&
                name != "TChess")
                QVERIFY2(seen.count(name), qPrintable(name + " is not a window of the program"));
        }
    }

    // Every picture a page shows is compiled in beside it.
    void everyPictureOfAPageIsThere() {
        const QRegularExpression image("<img src=\"([^\"]*)\"[^>]* alt=\"[^\"]+\"");
        const QRegularExpression anyImage("<img ");
        int pictures = 0;
        for (const QString& page : QDir(":/help").entryList({"*.html"})) {
            const QString source = pageSource(page);
            QCOMPARE(source.count(image), source.count(anyImage)); // each with its alt text
            auto it = image.globalMatch(source);
            while (it.hasNext()) {
                const QString picture = it.next().captured(1);
                QVERIFY2(QFile::exists(":/help/" + picture),
                         qPrintable(page + " shows " + picture + ", which is not there"));
                ++pictures;
            }
        }
        QVERIFY(pictures > 0);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HelpCoverageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_coverage_test.moc"
