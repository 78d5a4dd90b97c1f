/*
 * Finds the help topic that belongs to a widget and shows its page in a browser window. The lookup
 * goes by object names, so renaming a widget can cost it its topic. showTopic turns the number
 * into a page name and openPage loads that page from the compiled-in resources. The browser keeps
 * the history itself, and its signals switch the Back and Forward buttons.
 */
#include "mainwindow/qt/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "mainwindow/help_topics.h"
#include "resources.h"

namespace zrk {

namespace {

// A string_view need not end in a zero, so the length is passed along.
QString pageText(std::string_view page) {
    return QString::fromLatin1(page.data(), qsizetype(page.size()));
}

} // namespace

// Climbs from the widget through its parents and stops at the first name with a topic. The climb
// can pass a dialog and go on into the window that owns it, yet the prefix stays the name of the
// window it started in. A null widget skips the loop and gets the main window's topic.
int helpTopicOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const std::string name = w->objectName().toStdString();
        if (name.empty()) continue;
        // The qualified name is tried first, so that a name used in several windows, such as
        // CancelBtn, can have a topic of its own in each. The window itself is looked up by its
        // plain name only.
        if (window && w != window) {
            const std::string qualified = window->objectName().toStdString() + "." + name;
            if (const auto topic = findHelpTopic(qualified)) return *topic;
        }
        if (const auto topic = findHelpTopic(name)) return *topic;
    }
    return kMainWindowTopic;
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Comes before any page is opened, since the pages are compiled-in resources.
    initResources();
    setObjectName("THelpWindow");
    setWindowTitle("ZRK Chess Help");
    resize(640, 520);

    Browser = new QTextBrowser(this);
    Browser->setObjectName("Browser");
    // Pages link to pages; an address outside the program goes to the user's own browser.
    Browser->setOpenExternalLinks(true);
    BackBtn = new QPushButton("&Back", this);
    BackBtn->setObjectName("BackBtn");
    ForwardBtn = new QPushButton("&Forward", this);
    ForwardBtn->setObjectName("ForwardBtn");
    IndexBtn = new QPushButton("&Index", this);
    IndexBtn->setObjectName("IndexBtn");
    // There is no history yet; the two signals connected below enable the buttons once there is.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackBtn);
    buttons->addWidget(ForwardBtn);
    buttons->addWidget(IndexBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Browser);

    connect(BackBtn, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(IndexBtn, &QPushButton::clicked, this, &THelpWindow::IndexBtnClick);
    connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QPushButton::setEnabled);
}

void THelpWindow::showTopic(int topic) {
    openPage(pageText(helpPageName(topic)));
    show();
    // show does nothing for a window that is already open, perhaps behind another, so it is also
    // raised and given the focus.
    raise();
    activateWindow();
}

void THelpWindow::IndexBtnClick() {
    openPage(pageText(kHelpIndexPage));
}

void THelpWindow::openPage(const QString& page) {
    Browser->setSource(QUrl("qrc:/help/" + page));
}

} // namespace zrk
