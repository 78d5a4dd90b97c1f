// The help window and the About box, driven as the user drives them.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <string>
#include <vector>

#include "mainwindow/help_topics.h"
#include "mainwindow/home_page.h"
#include "mainwindow/qt/about_box.h"
#include "mainwindow/qt/help_window.h"
#include "platform/fake_ui.h"
#include "resources.h"

namespace zrk {

namespace {

// Builds the string from pointer and length, since a string_view need not end in a zero byte. Each
// byte becomes one character, so this suits only Latin-1 text.
QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString pageFileName(const QTextBrowser* browser) {
    return browser->source().fileName();
}

// Gives the raw HTML, tags included, where the browser's toPlainText gives only the visible words.
// A page that cannot be opened gives an empty string, so a contains check on it fails.
QString readPage(const QString& name) {
    QFile file(":/help/" + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Clicks the link whose text is given, where it is drawn in the browser.
bool clickLink(QTextBrowser* browser, const QString& text) {
    // The search starts at the top of the page and ignores letter case. Only the first match
    // counts: if the same words stand earlier in plain text, the result is false even though a
    // link follows.
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull() || !found.charFormat().isAnchor()) return false;
    // Puts the caret in the middle of the link, which scrolls it into view, and clicks there.
    QTextCursor middle(browser->document());
    // For a match from position 10 to 26 the caret goes to 18, away from the ends of the link,
    // where a click could land on the text beside it.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(middle);
    browser->ensureCursorVisible();
    // cursorRect is in viewport coordinates and changes with scrolling, so it is read after
    // ensureCursorVisible, and the click goes to the viewport, not to the browser around it.
    const QPoint at = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Pictures of the window for a look by eye, when ZRK_SCREENSHOTS names a directory.
void screenshot(QWidget& window, const char* name) {
    // An ordinary run has the variable unset and writes no picture.
    const QByteArray dir = qgetenv("ZRK_SCREENSHOTS");
    if (!dir.isEmpty()) window.grab().save(QString(dir) + "/" + name + ".png");
}

// Keeps the text in memory, so the tests leave the desktop's clipboard alone. It starts empty: an
// address found in it was put there during the test.
class FakeClipboard : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

class FakeEmailWindow : public EmailWindow {
public:
    bool insertAtCaret(const std::string& text) override {
        // Appends, as if the caret stood at the end of the memo. The text already there lets the
        // copy test see that nothing written before is lost.
        memo += text;
        return true;
    }
    std::string memo = "Dear Sam, ";
};

} // namespace

// Each test makes its own help window or About box, so no page history, clipboard text or beep
// carries over from one test to the next.
class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initResources(); }

    void showTopicOpensThatTopicsPage() {
        THelpWindow help;
        // The window has not been shown before, so the visibility check below proves that
        // showTopic also brings it up.
        help.showTopic(4);
        QVERIFY(help.isVisible());
        QCOMPARE(help.windowTitle(), QString("ZRK Chess Help"));
        QCOMPARE(pageFileName(help.Browser), QString("04.html"));
        QCOMPARE(help.Browser->documentTitle(), QString("The legal-move list"));
        QVERIFY(help.Browser->toPlainText().contains("Win 95 ordering"));
    }

    void anUnknownTopicOpensTheContents() {
        THelpWindow help;
        // 5 is a gap in the topic numbers. helpPageName gives index.html for such a number, and
        // the window has to follow it instead of showing an empty page.
        help.showTopic(5);
        QCOMPARE(pageFileName(help.Browser), QString("index.html"));
        QCOMPARE(help.Browser->documentTitle(), QString("ZRK Chess Help"));
    }

    // Every topic of the table has its page, titled as the table says, and the contents page
    // links to it.
    void everyTopicHasItsPage_data() {
        // QtTest runs everyTopicHasItsPage once for each row added here. The row is named by its
        // topic number, so a failure tells which topic it was.
        QTest::addColumn<int>("topic");
        for (const HelpTopicInfo& info : helpTopics())
            QTest::newRow(qPrintable(QString::number(info.topic))) << info.topic;
    }
    void everyTopicHasItsPage() {
        QFETCH(int, topic);
        THelpWindow help;
        help.showTopic(topic);
        const QString page = qs(helpPageName(topic));
        QCOMPARE(pageFileName(help.Browser), page);
        QCOMPARE(help.Browser->documentTitle(), qs(helpTopicTitle(topic)));
        QVERIFY2(help.Browser->toPlainText().size() > 200, "the page says almost nothing");
        // Looks for the exact attribute in the source, for topic 4 href="04.html", so a link
        // written with single quotes or a folder before the name would not count.
        QVERIFY(readPage("index.html").contains("href=\"" + page + "\""));
    }

    // A page's picture of its window comes from the pages compiled in, beside the page.
    void aPageShowsThePictureOfItsWindow() {
        THelpWindow help;
        // The page has to be open before the picture is asked for, because the browser resolves
        // the relative picture address against the page it shows.
        help.showTopic(17);
        QVERIFY(readPage("17.html").contains("<img src=\"pictures/game_details.png\""));
        const QVariant picture = help.Browser->loadResource(QTextDocument::ImageResource,
                                                            QUrl("pictures/game_details.png"));
        QVERIFY(picture.isValid());
        QImage image;
        // The variant may hold a decoded picture or the bytes of the picture file. The second form
        // is decoded here, so the test does not depend on which one the browser hands over.
        if (picture.canConvert<QImage>()) image = picture.value<QImage>();
        if (image.isNull()) image.loadFromData(picture.toByteArray());
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 200);
    }

    // No page links to a page that is not there.
    void everyLinkLeadsToAPage() {
        const QStringList pages = QDir(":/help").entryList({"*.html"});
        // One page for each topic and one for the contents: a page that belongs to no topic fails
        // here as well.
        QCOMPARE(pages.size(), int(helpTopics().size()) + 1);
        const QRegularExpression link("href=\"([^\"]*)\"");
        for (const QString& page : pages) {
            auto it = link.globalMatch(readPage(page));
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                // Web addresses are not followed. What remains must be exactly the name of a page,
                // so a link such as 04.html#top would be reported too.
                if (target.startsWith("https://")) continue;
                QVERIFY2(pages.contains(target), qPrintable(page + " links to " + target));
            }
        }
    }

    void linksBackForwardAndIndexNavigate() {
        THelpWindow help;
        // clickLink needs a laid-out page to find where a link is drawn, hence the fixed size and
        // the wait for the window below.
        help.resize(700, 600);
        help.showTopic(1);
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        screenshot(help, "help_window");
        QVERIFY(!help.BackBtn->isEnabled());

        QVERIFY(clickLink(help.Browser, "legal-move list"));
        QCOMPARE(pageFileName(help.Browser), QString("04.html"));
        QVERIFY(help.BackBtn->isEnabled());

        // The steps build on each other: the link led from 01 to 04, Back returns to 01 and so
        // gives Forward somewhere to go, and Forward ends on 04 again.
        QTest::mouseClick(help.BackBtn, Qt::LeftButton);
        QCOMPARE(pageFileName(help.Browser), QString("01.html"));
        QVERIFY(help.ForwardBtn->isEnabled());
        QTest::mouseClick(help.ForwardBtn, Qt::LeftButton);
        QCOMPARE(pageFileName(help.Browser), QString("04.html"));

        QTest::mouseClick(help.IndexBtn, Qt::LeftButton);
        QCOMPARE(pageFileName(help.Browser), QString("index.html"));
        QVERIFY(clickLink(help.Browser, "Directory compression"));
        QCOMPARE(pageFileName(help.Browser), QString("42.html"));
    }

    // F1 in a dialog: the control's own topic, the topic of the control as named in its dialog,
    // or the dialog's.
    void helpTopicOfAWidgetLooksOutwards() {
        // Plain widgets will do, because the lookup goes by object names and parents, not by the
        // class of the dialog.
        QWidget details;
        details.setObjectName("TMoveDetails");
        auto* received = new QWidget(&details);
        received->setObjectName("Received");
        auto* helpButton = new QPushButton(&details);
        helpButton->setObjectName("HelpBtn");
        // The box has no name and OKBtn no topic of its own, so the lookup must climb past both to
        // TMoveDetails, topic 17.
        auto* box = new QWidget(&details);
        auto* inBox = new QPushButton(box);
        inBox->setObjectName("OKBtn");
        QCOMPARE(helpTopicOf(received), 7);
        QCOMPARE(helpTopicOf(helpButton), 40);
        QCOMPARE(helpTopicOf(inBox), 17);
        QCOMPARE(helpTopicOf(&details), 17);

        // HelpBtn has a topic only as TMoveDetails.HelpBtn. In another dialog the same name must
        // not give 40, and with nothing found on the way out the result is topic 1, as for a null
        // widget.
        QWidget other;
        other.setObjectName("TAgesForm");
        auto* otherHelp = new QPushButton(&other);
        otherHelp->setObjectName("HelpBtn");
        QCOMPARE(helpTopicOf(otherHelp), 1);
        QCOMPARE(helpTopicOf(nullptr), 1);
    }

    void aboutBoxShowsTheVersionAndAddress() {
        FakeClipboard clipboard;
        testing::FakeUi ui;
        TAboutBox about(clipboard, ui);
        QVERIFY(about.isModal());
        QCOMPARE(about.findChild<QLabel*>("VersionLabel")->text(), QString("1.9b (16bit) [=2.0b]"));
        QCOMPARE(about.HomePage->text(), QString("https://zrkchess.example.org/"));
        QCOMPARE(about.CopyAddress->text(), QString("Copy address to clipboard"));
    }

    void copyAddressGoesToClipboardAndEmailAndBeeps() {
        FakeClipboard clipboard;
        FakeEmailWindow email;
        testing::FakeUi ui;
        TAboutBox about(clipboard, ui);
        about.setEmailWindow(&email);
        about.show();
        screenshot(about, "about_box");
        QTest::mouseClick(about.CopyAddress, Qt::LeftButton);
        QCOMPARE(clipboard.text(), std::string(kHomePageAddress));
        QCOMPARE(email.memo, "Dear Sam, " + std::string(kHomePageAddress));
        // One beep is the whole answer to the button; unlike showHomePage, the box puts up no
        // message.
        QCOMPARE(ui.beeps, std::vector<BeepKind>{BeepKind::Default});
        QVERIFY(ui.messages().empty());
        QVERIFY(about.isVisible()); // the box stays open until OK
        QTest::mouseClick(about.OKButton, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void copyAddressWithoutEmailWindowStillCopies() {
        FakeClipboard clipboard;
        testing::FakeUi ui;
        TAboutBox about(clipboard, ui);
        // setEmailWindow was never called, so the box has no e-mail window to paste into and must
        // still copy and beep.
        QTest::mouseClick(about.CopyAddress, Qt::LeftButton);
        QCOMPARE(clipboard.text(), std::string(kHomePageAddress));
        QCOMPARE(ui.beeps.size(), size_t(1));
    }
};

} // namespace zrk

int main(int argc, char** argv) {
    // QApplication chooses its platform plugin while it is constructed, so the variable has to be
    // set first. With the offscreen plugin the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zrk::HelpWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_window_test.moc"
