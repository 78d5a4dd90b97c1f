#include "platform/atomic_file.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#define ZRK_POSIX_FILES 1
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define ZRK_POSIX_FILES 0
#endif

namespace zrk {

namespace fs = std::filesystem;

namespace {

enum class WriteResult { Written, NotCreated, NotWritten };

// Creates the file (only when it does not exist yet, if exclusive; else truncating it), writes
// the bytes, syncs them to the disk and closes it. A file that was created but not written whole
// is removed again.
#if ZRK_POSIX_FILES
WriteResult writeSyncedFile(const std::string& path, std::string_view bytes, bool exclusive,
                            bool sync = true) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return WriteResult::NotCreated;
    const char* next = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        next += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && (!sync || ::fsync(fd) == 0);
    // A failed close may mean the bytes never reached the disk.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok ? WriteResult::Written : WriteResult::NotWritten;
}

// After a file took its name, the directory entry is synced too. Some file systems cannot sync
// a directory; the file is in place either way, so a failure here changes nothing.
void syncDirectoryOf(const std::string& path) {
    const fs::path directory = fs::path(path).parent_path();
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#else
// Without the POSIX calls the bytes are flushed to the system, which writes them when it will.
WriteResult writeSyncedFile(const std::string& path, std::string_view bytes, bool exclusive,
                            bool = true) {
    std::FILE* file = std::fopen(path.c_str(), exclusive ? "wbx" : "wb");
    if (!file) return WriteResult::NotCreated;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok ? WriteResult::Written : WriteResult::NotWritten;
}

void syncDirectoryOf(const std::string&) {}
#endif

enum class Target { Missing, Replaceable, Refused };

// Only a plain file this process may write is replaced; see PendingFile.
Target targetOf(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (status.type() == fs::file_type::not_found) return Target::Missing;
    if (ec || !fs::is_regular_file(status)) return Target::Refused;
#if ZRK_POSIX_FILES
    return ::access(target.c_str(), W_OK) == 0 ? Target::Replaceable : Target::Refused;
#else
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none ? Target::Replaceable
                                                                              : Target::Refused;
#endif
}

// The file a path names once its symbolic links are followed, as an editor saving through a
// link writes the file it leads to and leaves the link in place. A chain too long to be a chain
// (a loop) is left as it is, and refused when looked at.
std::string linkTarget(const std::string& path) {
    fs::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) return p.string();
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return p.string();
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return path;
}

#if ZRK_POSIX_FILES && defined(O_TMPFILE)
// A file of the target's directory that has no name yet, with the bytes written (and synced
// unless sync is false), or -1. Creating and writing it changes no name: a kill before it is
// linked leaves nothing behind. -1 with nothing done also where the file system has no such
// files (the caller then takes a temporary name).
int writeUnnamedFile(const std::string& path, std::string_view bytes, bool sync, bool& failed) {
    failed = false;
    const fs::path directory = fs::path(path).parent_path();
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    const char* next = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        next += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && (!sync || ::fsync(fd) == 0);
    if (!ok) {
        ::close(fd);
        failed = true;
        return -1;
    }
    return fd;
}

// Gives the unnamed file its name; fails, with errno EEXIST, when the name is taken, so nothing
// is ever replaced this way.
bool linkUnnamedFile(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST) return false;
    // Without /proc the descriptor itself is linked, which some systems allow only to root.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}
#endif

std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> serial{0};
    const fs::path target(path);
    return (target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(serial++)))
        .string();
}

} // namespace

PendingFile::PendingFile(const std::string& path, std::string_view bytes, bool syncLater)
    : path_(linkTarget(path)), temporary_(temporaryName(path_)) {
    const Target target = targetOf(path_);
    if (target == Target::Refused) {
        error_ = "Cannot write file " + path_;
        return;
    }
    new_ = target == Target::Missing;
    deferred_ = syncLater && new_;
#if ZRK_POSIX_FILES && defined(O_TMPFILE)
    // A new file is written without a name and linked into place: one name made, and none that
    // is there by then replaced.
    if (target == Target::Missing) {
        bool failed = false;
        unnamed_ = writeUnnamedFile(path_, bytes, !deferred_, failed);
        if (failed) {
            error_ = "Cannot write file " + path_;
            return;
        }
        if (unnamed_ >= 0) {
            written_ = true;
            return;
        }
    }
#endif
    switch (writeSyncedFile(temporary_, bytes, false, !deferred_)) {
    case WriteResult::Written:
        written_ = true;
        break;
    case WriteResult::NotCreated:
        error_ = "Cannot create file " + temporary_;
        break;
    case WriteResult::NotWritten:
        error_ = "Cannot write file " + path_;
        break;
    }
}

PendingFile::~PendingFile() {
#if ZRK_POSIX_FILES
    if (unnamed_ >= 0) ::close(unnamed_); // a file never linked goes with its descriptor
#endif
    if (unnamed_ >= 0 || !written_ || committed_) return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

bool PendingFile::commit() {
    if (!written_ || committed_) return committed_;
#if ZRK_POSIX_FILES && defined(O_TMPFILE)
    if (unnamed_ >= 0) {
        if (!linkUnnamedFile(unnamed_, path_)) {
            error_ = "Cannot replace file " + path_ + ": " + std::strerror(errno);
            return false;
        }
        committed_ = true;
        ::close(unnamed_);
        unnamed_ = -1;
        if (!deferred_) syncDirectoryOf(path_);
        return true;
    }
#endif
    std::error_code ec;
#if ZRK_POSIX_FILES
    // A new file takes its name by a link, which fails on a name taken meanwhile; a file system
    // without links renames.
    if (new_ && ::link(temporary_.c_str(), path_.c_str()) == 0) {
        ::unlink(temporary_.c_str());
    } else if (new_ && errno == EEXIST) {
        error_ = "Cannot replace file " + path_ + ": " + std::strerror(EEXIST);
        return false;
    } else
#endif
        fs::rename(temporary_, path_, ec);
    if (ec) {
        error_ = "Cannot replace file " + path_ + ": " + ec.message();
        return false;
    }
    committed_ = true;
    if (!deferred_) syncDirectoryOf(path_);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         bool syncLater) {
    PendingFile pending(path, bytes, syncLater);
    if (pending.written() && pending.commit()) return true;
    error = pending.error();
    return false;
}

bool writeNewFile(const std::string& path, std::string_view bytes, std::string& error) {
    switch (writeSyncedFile(path, bytes, true, false)) {
    case WriteResult::Written:
        return true;
    case WriteResult::NotCreated:
        error = "Cannot create file " + path;
        return false;
    case WriteResult::NotWritten:
        error = "Cannot write file " + path;
        return false;
    }
    return false;
}

PendingFolder::PendingFolder(const std::string& path) {
    fs::path real(path);
    if (!real.has_filename()) real = real.parent_path(); // "games/"
    path_ = real.string();
    std::error_code ec;
    if (real.filename().empty() || fs::exists(fs::symlink_status(real, ec))) return;
    std::string stem = ".";
    stem += real.filename().string();
    stem += ".part";
    for (int serial = 1; serial <= 100 && !made_; ++serial) {
        const fs::path hidden =
            real.parent_path() / (serial == 1 ? stem : stem + std::to_string(serial));
        hidden_ = hidden.string();
        made_ = fs::create_directory(hidden, ec);
        // Only a name already taken (a folder left by a run that was cut short) is worth
        // another try.
        if (ec && ec != std::errc::file_exists) break;
    }
    if (!made_) hidden_.clear();
}

PendingFolder::~PendingFolder() {
    waitForSync();
}

void PendingFolder::syncSoFar() {
    if (!made_ || (syncing_.joinable() && !synced_->load())) return;
    waitForSync();
    synced_ = std::make_shared<std::atomic<bool>>(false);
    syncing_ = std::thread([hidden = hidden_, synced = synced_] {
        syncFileSystemOf(hidden);
        synced->store(true);
    });
}

void PendingFolder::waitForSync() {
    if (syncing_.joinable()) syncing_.join();
}

bool PendingFolder::commit() {
    if (!made_) return false;
    waitForSync();
    syncFileSystemOf(hidden_);
    int renamed = -1;
#if ZRK_POSIX_FILES && defined(__linux__) && defined(RENAME_NOREPLACE)
    renamed = ::renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
    // A file system that cannot rename without replacing is given an empty folder of its own
    // under the real name first, made exclusively, which the rename then replaces.
    if (renamed != 0 && errno == EINVAL)
#endif
    {
        std::error_code ec;
        if (fs::create_directory(path_, ec)) {
            fs::rename(hidden_, path_, ec);
            renamed = ec ? -1 : 0;
            if (ec) fs::remove(path_, ec);
        }
    }
    if (renamed != 0) return false;
#if ZRK_POSIX_FILES
    syncDirectoryOf(path_);
#endif
    made_ = false;
    return true;
}

bool isReadableKind(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

#if ZRK_POSIX_FILES
int openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag goes so the descriptor is as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    if (!isReadableKind(path)) return false;
    const int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    bytes.clear();
    if (ok) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0; // the end, or a read error in the middle of the file
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return ok;
}
#else
int openForReading(const std::string&) {
    return -1;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    if (!isReadableKind(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false; // a read error in the middle of the file
    }
    return !in.bad();
}
#endif

void syncFileSystemOf(const std::string& path) {
#if ZRK_POSIX_FILES
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
#ifdef __linux__
    ::syncfs(fd);
#else
    ::fsync(fd);
    ::sync();
#endif
    ::close(fd);
#else
    (void)path;
#endif
}

} // namespace zrk
