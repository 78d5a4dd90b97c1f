/*
 * Lets the user walk through directories and pick one, telling a single click from a double click
 * by a one-shot timer. setDirectory fills the list for directory_, and each item carries its entry
 * name as data. A click only notes the entry and starts the timer, whose end calls choose; a
 * double click stops the timer and calls descend instead. Both resolve the entry against
 * directory_, so that member has to match the rows on show.
 */
#include "mainwindow/qt/bitmap_directory_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleHints>

#include "mainwindow/bitmap_choice.h"
#include "platform/qt/qt_path.h"

namespace zrk {

TBitmapDirectoryList::TBitmapDirectoryList(QWidget* parent) : QListWidget(parent) {
    setObjectName("DirectoryListBox");
    setToolTip("Select a *.BMP directory");
    setIconSize(QSize(16, 16));
    clickTimer_.setSingleShot(true);
    connect(&clickTimer_, &QTimer::timeout, this, [this] { choose(clickedEntry_); });
    connect(this, &QListWidget::itemClicked, this, &TBitmapDirectoryList::DirectoryListBoxClick);
    connect(this, &QListWidget::itemDoubleClicked, this,
            &TBitmapDirectoryList::DirectoryListBoxDblClick);
}

void TBitmapDirectoryList::setDirectory(const std::string& directory) {
    // A click still waiting belongs to the old rows; if it ran out later, its entry would be
    // resolved against the new directory.
    clickTimer_.stop();
    directory_ = directoryListTarget(directory, ".");
    clear();
    const QIcon up = style()->standardIcon(QStyle::SP_FileDialogToParent);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    for (const std::string& entry : directoryListEntries(directory_)) {
        auto* item = new QListWidgetItem(entry == ".." ? up : folder, pathToQString(entry), this);
        // The raw bytes are kept beside the shown text, so entryOf gives back the exact name even
        // where the conversion for display loses something.
        item->setData(Qt::UserRole, QByteArray::fromStdString(entry));
    }
    if (count() > 0) setCurrentRow(0);
}

// No item gives an empty string, which choose and descend both take as nothing to do.
std::string TBitmapDirectoryList::entryOf(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TBitmapDirectoryList::DirectoryListBoxClick(QListWidgetItem* item) {
    clickedEntry_ = entryOf(item);
    // Starting a running timer begins the wait again, so of two quick clicks on different entries
    // only the later one is chosen.
    clickTimer_.start(QApplication::styleHints()->mouseDoubleClickInterval());
}

void TBitmapDirectoryList::DirectoryListBoxDblClick(QListWidgetItem* item) {
    clickTimer_.stop();
    descend(entryOf(item));
}

void TBitmapDirectoryList::choose(const std::string& entry) {
    if (entry.empty()) return;
    const std::string target = directoryListTarget(directory_, entry);
    hide();
    emit chosen(target, entry);
}

void TBitmapDirectoryList::descend(const std::string& entry) {
    if (!entry.empty()) setDirectory(directoryListTarget(directory_, entry));
}

// A click still waiting when the list goes away chooses nothing.
void TBitmapDirectoryList::hideEvent(QHideEvent* event) {
    clickTimer_.stop();
    QListWidget::hideEvent(event);
}

void TBitmapDirectoryList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        descend(entryOf(currentItem()));
        return;
    case Qt::Key_Space:
        // The space bar does not wait; a mouse click still pending is dropped so that it cannot
        // choose as well.
        clickTimer_.stop();
        choose(entryOf(currentItem()));
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

} // namespace zrk
