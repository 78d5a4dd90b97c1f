#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

class QLineEdit;

namespace zrk {

// The one crossing between the core's text (UTF-8) and Qt's Unicode strings. A byte of the core's
// text that is no part of a UTF-8 sequence (a Windows-1252 mark of the program's own, such as the
// hard space of the legal-move list) shows as its Windows-1252 character.
QString toQString(std::string_view text);
std::string fromQString(const QString& text);

// A line of the program's own lists (the legal moves with their tree marks, the variations to
// remove) back from its list box: the marks are single Windows-1252 bytes, as the core keeps them
// in those lines, and the rest is ASCII.
std::string markedLineFromQString(const QString& text);

// An edit field that holds at most limit characters (code points, as the core counts them; a
// character outside the Basic Multilingual Plane is two units of a QString): a key or a paste
// that would pass the limit is refused.
void limitCharacters(QLineEdit& edit, size_t limit);

// The number of characters of a string as the core counts them.
size_t characterCount(const QString& text);

} // namespace zrk
