#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <string>

#include "platform/instance_lock.h"

namespace zrk {

// The instance lock as a QLockFile. The lock file lives in the user's runtime directory (or the
// temporary directory where there is none), named after a hash of the start directory's canonical
// path: so two collections can be open at once, the collection directory gets no file of ours
// and may be read-only, and the lock vanishes with the session. A lock file names the process
// that holds it; when that process is gone, the lock is taken over. The age of a lock alone never
// makes it stale, since an instance may run for days.
class QtInstanceLock : public InstanceLock {
public:
    // lockDirectory, when given, holds the lock files in place of the runtime directory.
    explicit QtInstanceLock(const std::string& startDir, const QString& lockDirectory = {});
    ~QtInstanceLock() override;

    bool tryLock() override;
    void unlock() override;

    // The lock file standing for this start directory.
    static QString lockFilePath(const std::string& startDir, const QString& lockDirectory = {});

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace zrk
