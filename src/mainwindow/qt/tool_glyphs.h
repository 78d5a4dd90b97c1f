#pragma once

#include <QIcon>

namespace zrk {

// The picture on a tool-bar button, drawn by the program itself so that it is crisp at any
// screen scale: arrows for the moves through the game, marks for the tree commands.
QIcon toolGlyph(const char* buttonName);

} // namespace zrk
