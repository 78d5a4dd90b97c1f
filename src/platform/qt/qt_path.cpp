/*
 * Both directions use Qt's file name encoding. The length is passed along because a string_view
 * need not end in a null.
 */
#include "platform/qt/qt_path.h"

#include <QFile>

namespace zrk {

QString pathToQString(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string pathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace zrk
