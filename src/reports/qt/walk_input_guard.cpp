#include "reports/qt/walk_input_guard.h"

#include <QApplication>
#include <QEvent>

namespace zrk {

WalkInputGuard::WalkInputGuard(QWidget* allowed) : allowed_(allowed) {
    qApp->installEventFilter(this);
}

WalkInputGuard::~WalkInputGuard() {
    qApp->removeEventFilter(this);
}

bool WalkInputGuard::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window first and is handed on to the widget under it; the widget decides.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close: {
        // The Cancel button takes its clicks and, when it has the focus, its space bar.
        const bool toAllowed = allowed_ && watched == allowed_.data() &&
                               event->type() != QEvent::Close && allowed_->isEnabled() &&
                               allowed_->isVisible();
        return !toAllowed;
    }
    default:
        return false;
    }
}

} // namespace zrk
