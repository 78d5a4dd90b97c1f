// The import panel of the main window.
#include "mainwindow/qt/import_progress.h"

#include <QFrame>
#include <QLabel>

#include "interchange/pgn_import.h"
#include "platform/qt/qt_text.h"

namespace zrk {

// Must run before the other methods, which use these pointers unchecked. The panel belongs to
// client and the label to the panel, so Qt deletes them with their parents.
void ImportProgress::create(QWidget* client, QLabel* statusLine) {
    statusLine_ = statusLine;
    // The characters read scroll through this panel while a game is imported.
    Importing = new QFrame(client);
    Importing->setObjectName("Importing");
    Importing->setGeometry(416, 50, 200, 34);
    Importing->setFrameShape(QFrame::Panel);
    Importing->setFrameShadow(QFrame::Raised);
    Importing->setAutoFillBackground(true);
    importLabel_ = new QLabel(Importing);
    importLabel_->setObjectName("import");
    importLabel_->setGeometry(4, 8, 192, 18);
    Importing->hide();
}

void ImportProgress::move(QPoint topLeft) {
    Importing->move(topLeft);
}

ImportOptions ImportProgress::options() {
    ImportOptions options;
    // The hook holds this object's address, so the options must not be used after it is gone.
    options.showLabel = [this](const std::string& label) {
        importLabel_->setText(toQString(label));
        // setText alone would only queue a repaint for the event loop; this one draws before the
        // hook returns.
        importLabel_->repaint();
    };
    return options;
}

void ImportProgress::show(bool shown) {
    // Cleared on showing and on hiding, so no text from an earlier import is seen when the panel
    // comes up.
    importLabel_->clear();
    Importing->setVisible(shown);
    statusLine_->setVisible(!shown);
    if (shown) Importing->repaint();
}

} // namespace zrk
