#pragma once

#include <string>
#include <string_view>

namespace zrk {

// A file written in full under a temporary name in its target's directory and synced to the
// disk, waiting to take the target's place. Until commit() the target is untouched; a pending
// file that is never committed is removed again. A caller that must do more before the target
// is replaced (make a backup of it) writes the new content first, so a full disk is found out
// before anything else changes.
//
// A target that is a symbolic link is written through: the file it leads to is replaced, by a
// temporary file in that file's directory, and the link stays as it is.
//
// Only a plain file is replaced: a target that is a directory, a device, a pipe or a name that
// cannot be looked at (a symbolic link pointing at itself), or a file this process may not
// write, is refused ("Cannot write file ...") and left as it is, since the rename would replace
// it all the same. With syncLater, a target that does not exist yet is not synced here (see
// writeFileAtomically).
class PendingFile {
public:
    PendingFile(const std::string& path, std::string_view bytes, bool syncLater = false);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // False when the temporary file could not be created ("Cannot create file ...") or written
    // and synced ("Cannot write file ..."); error() says which.
    bool written() const { return written_; }
    const std::string& error() const { return error_; }

    // Renames the temporary file over the target and syncs the directory, so the new name is on
    // the disk too. False, with the target untouched and error() set, when the rename fails.
    bool commit();

private:
    std::string path_;
    std::string temporary_;
    std::string error_;
    bool written_ = false;
    bool committed_ = false;
    bool deferred_ = false; // a new file whose syncs wait for syncFileSystemOf
};

// Writes a whole file so that a failure never destroys the previous one: the bytes go to a
// temporary file in the same directory, which is synced, closed and only then renamed over the
// target, and the directory is synced after the rename. On failure the temporary file is
// removed, the target is untouched, and the reason is returned in error. A file that does not
// exist yet takes the same road, so a write cut short (a kill, a full disk) leaves no piece of it
// under its name. Targets a PendingFile refuses are refused here too.
//
// A batch that writes many new files (a multiple import) may leave the sync of each new file to
// one syncFileSystemOf at its end: syncLater skips the syncs of a file that did not exist yet.
// A file that replaces another is synced before its rename either way.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         bool syncLater = false);

// Writes everything the system still holds for the file system of this path to the disk: the
// end of a batch of writes made with syncLater.
void syncFileSystemOf(const std::string& path);

// True only for a regular file (a symbolic link counts as what it points at). A directory, a
// device (/dev/zero never ends), a FIFO or a socket (either may wait for ever for a writer) or a
// name that is not there is no file a reader may take; every reader asks this before it opens.
bool isReadableKind(const std::string& path);

// A descriptor open for reading on a regular file, or -1. The open itself never waits (a FIFO put
// in the file's place since it was looked at opens at once and is then refused), and the kind is
// checked on the open file before anything is read. The caller closes it.
int openForReading(const std::string& path);

// The whole content of a regular file; false when it is anything else or cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace zrk
