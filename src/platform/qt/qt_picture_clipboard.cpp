/*
 * Passes the picture straight to the clipboard that the whole application shares.
 */
#include "platform/qt/qt_picture_clipboard.h"

#include <QApplication>
#include <QClipboard>

namespace zrk {

void QtPictureClipboard::setImage(const QImage& image) {
    QApplication::clipboard()->setImage(image);
}

} // namespace zrk
