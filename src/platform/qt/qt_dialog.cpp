/*
 * Help requests from a dialog all end in the helpRequested signal. The key arrives either through
 * keyPressEvent or, for controls that keep their keys, through helpKeyFilter, and both let
 * helpTopicFor choose the topic. The Help button skips that choice and sends the dialog's own
 * topic.
 */
#include "platform/qt/qt_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace zrk {

// The modifiers must match exactly, so Shift+F1 is not the help key.
bool isHelpKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F1 && event.modifiers() == Qt::NoModifier;
}

TDialog::TDialog(int helpTopic, QWidget* parent) : QDialog(parent), helpTopic_(helpTopic) {}

void TDialog::askHelp() {
    emit helpRequested(helpTopicFor(QApplication::focusWidget()));
}

QPushButton* TDialog::makeButton(Button kind, const char* objectName) {
    QStyle::StandardPixmap icon = QStyle::SP_DialogOkButton;
    const char* caption = "OK";
    if (kind == Button::Cancel) {
        icon = QStyle::SP_DialogCancelButton;
        caption = "Cancel";
    } else if (kind == Button::Help) {
        icon = QStyle::SP_DialogHelpButton;
        caption = "Help";
    }
    auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
    button->setObjectName(objectName);
    if (kind == Button::Cancel) connect(button, &QPushButton::clicked, this, &QDialog::reject);
    if (kind == Button::Help)
        connect(button, &QPushButton::clicked, this, [this] { emit helpRequested(helpTopic_); });
    return button;
}

int TDialog::helpTopicFor(const QWidget*) const {
    return helpTopic_;
}

void TDialog::keyPressEvent(QKeyEvent* event) {
    if (isHelpKey(*event)) {
        askHelp();
        return;
    }
    // Other keys go on to QDialog, which closes on Escape and presses the default button on Enter.
    QDialog::keyPressEvent(event);
}

bool TDialog::helpKeyFilter(const QObject* watched, const QEvent* event) {
    // The type is tested first because the cast holds only for key events.
    if (event->type() != QEvent::KeyPress || !isHelpKey(static_cast<const QKeyEvent&>(*event)))
        return false;
    // A watched object that is not a widget gives null here, and the focused control stands in for
    // it.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    emit helpRequested(helpTopicFor(widget ? widget : QApplication::focusWidget()));
    return true;
}

} // namespace zrk
