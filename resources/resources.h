#pragma once

namespace zrk {

// Registers the resources compiled into the program (the built-in board bitmaps under
// ":/bitmaps/", the help pages under ":/help/"). A static library's resources are only found
// after this has run; calling it again does nothing.
void initResources();

} // namespace zrk
