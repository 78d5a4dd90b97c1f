#pragma once

#include <QPoint>

class QFrame;
class QLabel;
class QWidget;

namespace zrk {

struct ImportOptions;

// The panel above the move list through which the characters read scroll while a game is
// imported (from the clipboard or a PGN file). It covers the second status line, which is hidden
// while the panel shows and comes back after it.
class ImportProgress {
public:
    // The panel on the client area, hidden; statusLine is the line it covers.
    void create(QWidget* client, QLabel* statusLine);
    void move(QPoint topLeft);
    // Import options whose label hook shows the text read on the panel at once.
    ImportOptions options();
    void show(bool shown);

private:
    QFrame* Importing = nullptr;
    QLabel* importLabel_ = nullptr;
    QLabel* statusLine_ = nullptr;
};

} // namespace zrk
