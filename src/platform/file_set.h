#pragma once

#include <string>
#include <vector>

namespace zrk {

// One file of a set that is replaced as a whole: where it goes and its whole content.
struct FileReplacement {
    std::string path;
    std::string bytes;
};

// Replaces a set of files so that a failed write leaves every old file as it was: each file's
// bytes go to a temporary file beside its target, which is synced and closed, and only once all
// of them are written are they renamed over their targets. On a failure every temporary file is
// removed and failedPath names the target that could not be written. A rename refused after the
// first ones succeeded (which a directory that took all the temporary files hardly does) is
// reported the same way; the files renamed before it keep their new content.
bool replaceFilesTogether(const std::vector<FileReplacement>& files, std::string& failedPath);

} // namespace zrk
