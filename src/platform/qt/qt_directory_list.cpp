/*
 * Builds the list in two passes that share one running depth: first the chain from the root down
 * to the directory, then its subdirectories one level deeper. For "/home/games" the chain is
 * indented 0, 3 and 6 spaces and the subdirectories 9.
 */
#include "platform/qt/qt_directory_list.h"

#include <QDir>
#include <QListWidget>
#include <QStyle>

namespace zrk {

void fillDirectoryList(QListWidget& list, const QString& directory) {
    list.clear();
    const QDir current(directory);
    QStringList parents;
    for (QDir dir = current;;) {
        // The walk goes upwards, so prepending leaves the root first.
        parents.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    const QIcon open = list.style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = list.style()->standardIcon(QStyle::SP_DirIcon);
    int depth = 0;
    for (const QString& path : parents) {
        // A root has no directory name, so its path is shown instead.
        const QString name = QDir(path).isRoot() ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 3, ' ') + name, &list);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // The last row is the directory itself only until the subdirectories are added.
    list.setCurrentRow(list.count() - 1);
    for (const QString& name :
         current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 3, ' ') + name, &list);
        item->setData(Qt::UserRole, current.absoluteFilePath(name));
    }
}

} // namespace zrk
