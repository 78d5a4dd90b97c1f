#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zrk {

// The crossing between a path and Qt's strings. A path is never text: it stays the system's own
// bytes from the command line and the file dialogs to open(), the settings file, the recent-file
// list and the caption, so a name such as "é.zrk" or "игра.zrk" opens the file it names. Only
// text shown inside the game goes through toQString and fromQString.
//
// A text made of a fixed ASCII prefix and a path ("ZRK Chess : " + path, "&1 " + path) crosses
// here whole: the prefix reads the same either way.
QString pathToQString(std::string_view path);
std::string pathFromQString(const QString& path);

} // namespace zrk
