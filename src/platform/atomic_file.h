#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace zrk {

// A file written in full under a temporary name in its target's directory and synced to the
// disk, waiting to take the target's place. A target that does not exist yet is written, where
// the file system allows, as a file without any name, linked to the target's name by commit():
// that never replaces a file that has taken the name in between. Until commit() the target is
// untouched; a pending file that is never committed is removed again. A caller that must do more
// before the target is replaced (make a backup of it) writes the new content first, so a full disk
// is found out before anything else changes.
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

    // Renames the temporary file over the target (or links the new file to its name) and syncs
    // the directory, so the new name is on the disk too. False, with the target untouched and
    // error() set, when the rename fails or the new file's name has been taken meanwhile.
    bool commit();

private:
    std::string path_;
    std::string temporary_;
    std::string error_;
    bool written_ = false;
    bool committed_ = false;
    bool deferred_ = false; // a new file whose syncs wait for syncFileSystemOf
    bool new_ = false;      // the target did not exist
    int unnamed_ = -1;      // a new file not linked to its name yet, where the system has them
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

// Writes a file that must be new, in place, without a temporary name and without a sync: for the
// files of a folder that nobody sees yet (a PendingFolder), where a file cut short is never
// taken for a whole one. A name that is taken is left as it is ("Cannot create file ..."); a
// file not written whole is removed again ("Cannot write file ...").
bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error);

// A new folder written under a hidden name beside its real one (".NAME.part", or ".NAME.part2"
// when that is taken), made exclusively, and given its real name only once it is whole: a kill
// before then leaves nothing under the real name, only the hidden folder, which no collection
// walk enters. The real name is checked first; a folder that is never committed is left under
// its hidden name.
class PendingFolder {
public:
    explicit PendingFolder(const std::string& path);
    PendingFolder(const PendingFolder&) = delete;
    PendingFolder& operator=(const PendingFolder&) = delete;
    ~PendingFolder();

    // False when the real name is taken or the hidden folder could not be made.
    bool made() const { return made_; }
    // Where the files go until commit().
    const std::string& hiddenPath() const { return hidden_; }
    const std::string& path() const { return path_; }

    // Syncs the file system (every file written in the folder reaches the disk), gives the folder
    // its real name, never over anything that has taken it meanwhile, and syncs the parent
    // directory. False, with the folder still under its hidden name, when the name is taken.
    bool commit();

    // Starts syncing what the folder holds so far on a thread of its own, unless the sync started
    // last time is still running. The writes go on meanwhile, and the sync of commit() then has
    // little left to wait for; commit() and the destructor wait for a sync still running.
    void syncSoFar();

private:
    void waitForSync();

    std::string path_;
    std::string hidden_;
    bool made_ = false;
    std::thread syncing_;
    std::shared_ptr<std::atomic<bool>> synced_; // the sync of syncing_ has ended
};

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
