#include "platform/file_set.h"

#include <memory>

#include "platform/atomic_file.h"

namespace zrk {

bool replaceFilesTogether(const std::vector<FileReplacement>& files, std::string& failedPath) {
    // Every new content is written and synced beside its target before the first target is
    // replaced; a pending file that is never committed removes its temporary file itself.
    std::vector<std::unique_ptr<PendingFile>> pending;
    pending.reserve(files.size());
    for (const FileReplacement& file : files) {
        pending.push_back(std::make_unique<PendingFile>(file.path, file.bytes));
        if (!pending.back()->written()) {
            failedPath = file.path;
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!pending[i]->commit()) {
            failedPath = files[i].path;
            return false;
        }
    return true;
}

} // namespace zrk
