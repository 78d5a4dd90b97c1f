#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace zrk {

// The topic F1 opens for a widget: that of its own name, of its name with its window's in front
// ("TMoveDetails.HelpBtn"), or else of the nearest widget around it that has a topic; the main
// window's topic when none has.
int helpTopicOf(const QWidget* widget);

// The help window: the program's own help pages (compiled in under ":/help/") in a browser with
// Back, Forward and Index buttons. It is not modal, so the user can read a page while working in
// the window it explains; F1 anywhere brings it to the front at the topic of what has the focus.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the window at the page of the topic, or at the contents page for a number that is not
    // a topic.
    void showTopic(int topic);

    QTextBrowser* Browser;
    QPushButton* BackBtn;
    QPushButton* ForwardBtn;
    QPushButton* IndexBtn;

public slots:
    void IndexBtnClick();

private:
    void openPage(const QString& page);
};

} // namespace zrk
