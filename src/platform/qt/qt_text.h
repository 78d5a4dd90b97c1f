#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zrk {

// The one crossing between the core's Windows-1252 text and Qt's Unicode strings.
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& text);

} // namespace zrk
