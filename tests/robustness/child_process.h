#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>

namespace zrk::testing {

// What a piece of work run in a child process reports back: whether it succeeded and the
// messages it gave (the Ui's boxes or the command's standard error), one a line.
struct WorkResult {
    bool ok = false;
    std::string messages;
};

struct ChildOptions {
    // The child's working directory.
    std::string directory;
    // When 0 or more, the child is killed with SIGKILL just before its file-changing system call
    // with this number (counting from 0) runs: killBefore = 2 lets two such calls happen.
    int killBefore = -1;
    // Files may not grow past this many bytes, as on a full disk (0: no limit).
    rlim_t fileSizeLimit = 0;
    // Run as the unprivileged user "nobody", so that permission bits hold even for root.
    bool unprivileged = false;
    // When above 0, the child ends by SIGALRM after this many seconds: work that waits for ever
    // fails its test instead of hanging it.
    unsigned timeoutSeconds = 0;
};

struct ChildOutcome {
    bool finished = false; // the work ran to its end; false when it was killed or crashed
    WorkResult result;     // what the work reported, when it finished
    int fileChanges = 0;   // the file-changing system calls made (counted only when killing)
    std::string failure;   // why the child did not finish, when it was not killed on purpose
};

// Runs work in a forked child. File-changing system calls (writes, renames, unlinks, opens that
// create or truncate, directory creation, syncs) are counted by tracing the child, so the kill
// falls between any two of them.
ChildOutcome runInChild(const std::function<WorkResult()>& work, const ChildOptions& options);

// The user id work runs as with ChildOptions::unprivileged.
unsigned unprivilegedUserId();

} // namespace zrk::testing
