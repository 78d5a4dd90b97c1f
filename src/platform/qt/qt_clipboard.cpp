/*
 * Moves text between the program's strings and the application's clipboard, converting at each
 * crossing and keeping no copy.
 */
#include "platform/qt/qt_clipboard.h"

#include <QApplication>
#include <QClipboard>

#include "platform/qt/qt_text.h"

namespace zrk {

std::string QtClipboard::text() const {
    return fromQString(QApplication::clipboard()->text());
}

void QtClipboard::setText(const std::string& text) {
    QApplication::clipboard()->setText(toQString(text));
}

} // namespace zrk
