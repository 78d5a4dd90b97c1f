#pragma once

#include <string>
#include <string_view>

namespace zrk {

// Writes a whole file so that a failure never destroys the previous one: the bytes go to a
// temporary file in the same directory, which is flushed, closed and only then renamed over the
// target. On failure the temporary file is removed, the target is untouched, and the reason is
// returned in error. A new file takes the same road, so a write cut short leaves no piece of it
// under its name. A target that is not a plain file, or that this process may not write, is
// refused and left as it is.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// False for a directory or a device, which a reader must not take for a file (a device such as
// /dev/zero never ends).
bool isReadableKind(const std::string& path);

// The whole content of a file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace zrk
