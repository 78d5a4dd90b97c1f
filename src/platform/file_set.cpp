#include "platform/file_set.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#define ZRK_POSIX_FILES 1
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#define ZRK_POSIX_FILES 0
#endif

namespace zrk {

namespace fs = std::filesystem;

namespace {

// Writes bytes to a file that must not exist yet. Returns false, removing what was written, when
// the file cannot be created or written; exists tells whether the name was already taken.
#if ZRK_POSIX_FILES
bool writeFreshFile(const std::string& path, const std::string& bytes, bool& exists) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    exists = fd < 0 && errno == EEXIST;
    if (fd < 0) return false;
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
    // The bytes must be on the disk before the rename makes them the file in use.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}
#else
bool writeFreshFile(const std::string& path, const std::string& bytes, bool& exists) {
    std::error_code ignored;
    exists = fs::exists(path, ignored);
    std::FILE* file = exists ? nullptr : std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}
#endif

// A temporary file beside the target, under a name no file has yet.
bool writeTemporary(const std::string& target, const std::string& bytes, std::string& temporary) {
    for (int serial = 0; serial < 100; ++serial) {
        temporary = target + ".tmp" + std::to_string(serial);
        bool exists = false;
        if (writeFreshFile(temporary, bytes, exists)) return true;
        if (!exists) return false;
    }
    return false;
}

void removeAll(const std::vector<std::string>& paths, size_t from) {
    std::error_code ignored;
    for (size_t i = from; i < paths.size(); ++i) fs::remove(paths[i], ignored);
}

} // namespace

bool replaceFilesTogether(const std::vector<FileReplacement>& files, std::string& failedPath) {
    std::vector<std::string> temporaries;
    temporaries.reserve(files.size());
    for (const FileReplacement& file : files) {
        std::string temporary;
        if (!writeTemporary(file.path, file.bytes, temporary)) {
            removeAll(temporaries, 0);
            failedPath = file.path;
            return false;
        }
        temporaries.push_back(temporary);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        fs::rename(temporaries[i], files[i].path, error);
        if (error) {
            removeAll(temporaries, i);
            failedPath = files[i].path;
            return false;
        }
    }
    return true;
}

} // namespace zrk
