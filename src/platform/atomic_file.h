#pragma once

#include <string>
#include <string_view>

namespace zrk {

// Writes a whole file so that a failure never destroys the previous one: the bytes go to a
// temporary file in the same directory, which is flushed, closed and only then renamed over the
// target. On failure the temporary file is removed, the target is untouched, and the reason is
// returned in error. A file that does not exist yet is simply created in place (and removed
// again if the write fails), since there is nothing to keep.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The whole content of a file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace zrk
