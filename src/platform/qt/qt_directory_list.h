#pragma once

#include <QString>

class QListWidget;

namespace zrk {

// Fills a list as a directory list box shows a directory: its parents from the root down, the
// directory itself open, then its subdirectories, each indented by its depth. Every entry holds
// its full path as its Qt::UserRole data, so activating it can move there.
void fillDirectoryList(QListWidget& list, const QString& directory);

} // namespace zrk
