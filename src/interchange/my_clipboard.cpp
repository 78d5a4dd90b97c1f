/*
 * Builds a modal dialog whose two buttons hand the copying to the copyFen and copyBoard hooks and
 * then close it. The constructor gives the format buttons ids, format() turns the checked id into
 * a BoardFormat, and BoardClipClick passes that on.
 */
#include "interchange/my_clipboard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zrk {

TMyClipboard::TMyClipboard(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Copy to Clipboard");
    setModal(true);

    FEN = new QPushButton("&Forsyth-Edwards (FEN)", this);
    FEN->setObjectName("FEN");
    FEN->setToolTip("Current position & status as coded text");
    BoardClip = new QPushButton("&Board image", this);
    BoardClip->setObjectName("BoardClip");
    BoardClip->setToolTip("Bitmap or characters for the current position");

    Radio = new QGroupBox("Format", this);
    Radio->setObjectName("Radio");
    formats_ = new QButtonGroup(this);
    auto* radioLayout = new QVBoxLayout(Radio);
    const char* const names[4] = {"Bitmap", "Text", "Figurine", "Figurine no border"};
    // The id is what format() casts to BoardFormat, so the names must keep the enum's order:
    // "Figurine" has id 2, which is BoardFormat::Figurine.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(names[i], Radio);
        formatButtons[static_cast<size_t>(i)] = button;
        formats_->addButton(button, i);
        radioLayout->addWidget(button);
    }
    formatButtons[0]->setChecked(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FEN);
    buttons->addWidget(BoardClip);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Radio);

    connect(FEN, &QPushButton::clicked, this, &TMyClipboard::FENClick);
    connect(BoardClip, &QPushButton::clicked, this, &TMyClipboard::BoardClipClick);
}

BoardFormat TMyClipboard::format() const {
    const int id = formats_->checkedId();
    // checkedId() is -1 when no button is checked, a value the enum does not have.
    return id < 0 ? BoardFormat::Bitmap : static_cast<BoardFormat>(id);
}

void TMyClipboard::FormShow() {
    BoardClip->setFocus();
}

void TMyClipboard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TMyClipboard::FENClick() {
    if (copyFen) copyFen();
    accept();
}

void TMyClipboard::BoardClipClick() {
    // Without a hook the dialog closes as accepted, just as after a successful copy.
    if (copyBoard && !copyBoard(format())) return;
    accept();
}

void TMyClipboard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(kHelpTopic);
        // F1 ends here; other keys go on to QDialog, which closes the dialog on Escape.
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zrk
