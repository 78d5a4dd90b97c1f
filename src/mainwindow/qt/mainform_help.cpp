// Help, About, the home page and the choice of another bitmap set.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "mainwindow/bitmap_choice.h"
#include "mainwindow/help_topics.h"
#include "mainwindow/home_page.h"
#include "mainwindow/qt/bitmap_directory_list.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"

namespace zrk {

void TChess::showHelp(int topic) {
    dialogs_->helpWindow.showTopic(topic);
}

void TChess::helpForWidget(const QObject* object) {
    if (const auto* widget = qobject_cast<const QWidget*>(object);
        widget && !qobject_cast<const QMenu*>(widget)) {
        showHelp(helpTopicOf(widget));
        return;
    }
    showHelp(object ? helpTopic(object->objectName().toStdString()) : kMainWindowTopic);
}

void TChess::helpAt(QPoint globalPos, const QObject* focused) {
    // The pointer names the control the user asks about; off this window (or over a window in
    // front of it) the control that takes the keys does.
    QWidget* under = QApplication::widgetAt(globalPos);
    if (under && under->window() == this) {
        helpForWidget(under);
        return;
    }
    helpForWidget(focused);
}

void TChess::About1Click() {
    runDialog(dialogs_->aboutBox);
}

void TChess::Homepage1Click() {
    showHomePage(ports_.clipboard ? *ports_.clipboard : qtClipboard_, &emailWindow(), ui_);
}

void TChess::LoadbitmapsClick() {
    if (DirectoryListBox->directory().empty())
        DirectoryListBox->setDirectory(session_.settings.startDir);
    DirectoryListBox->show();
    DirectoryListBox->raise();
    DirectoryListBox->setFocus();
}

void TChess::DirectoryListBoxClick(const std::string& directory, const std::string& entry) {
    runCommand([&] {
        const BitmapSetDisplay display{
            [this](const std::string& dir) { return bitmaps_.loadReplacing(dir); },
            [this] { redraw(); }};
        chooseBitmapDirectory(directory, entry, session_.settings.startDir, ui_, display);
    });
}

} // namespace zrk
