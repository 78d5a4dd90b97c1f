#pragma once

#include <QListWidget>
#include <QTimer>
#include <string>

namespace zrk {

// The directory list the main window shows over the board to choose another bitmap set
// (DirectoryListBox). It stands at one directory and lists ".." and the subdirectories. A double
// click or Enter goes into an entry; a single click or the space bar chooses it: the list hides
// and emits chosen with the directory the entry leads to and the entry's own name, which the
// window checks and loads. A single click waits out the double-click time, so the first click of
// a double click does not choose. Esc hides the list and chooses nothing.
class TBitmapDirectoryList : public QListWidget {
    Q_OBJECT

public:
    explicit TBitmapDirectoryList(QWidget* parent = nullptr);

    // Lists this directory (file system bytes, as everywhere in the core).
    void setDirectory(const std::string& directory);
    const std::string& directory() const { return directory_; }

signals:
    void chosen(const std::string& fullDirectoryPath, const std::string& entryName);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DirectoryListBoxClick(QListWidgetItem* item);
    void DirectoryListBoxDblClick(QListWidgetItem* item);
    void choose(const std::string& entry);
    void descend(const std::string& entry);
    static std::string entryOf(const QListWidgetItem* item);

    std::string directory_;
    QTimer clickTimer_;
    std::string clickedEntry_; // waits for the double-click time to pass
};

} // namespace zrk
