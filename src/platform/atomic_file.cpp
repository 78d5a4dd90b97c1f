#include "platform/atomic_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// A file that does not exist yet has nothing to protect: it is created exclusively and written
// in place, and removed again when the write fails. Returns false, touching nothing, when the
// file exists already (or cannot be created), so the caller takes the temporary-file road.
// A batch import writes thousands of new game files in a row, so this road costs no more than
// the open, the writes and the close.
#if ZRK_POSIX_FILES
bool writeNewFile(const std::string& path, std::string_view bytes, bool& written) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    // A failed close may mean the bytes never reached the disk.
    const bool closed = ::close(fd) == 0;
    written = ok && closed;
    if (!written) ::unlink(path.c_str());
    return true;
}
#else
bool writeNewFile(const std::string& path, std::string_view bytes, bool& written) {
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    written = ok && closed;
    if (!written) std::remove(path.c_str());
    return true;
}
#endif

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    bool written = false;
    if (writeNewFile(path, bytes, written)) {
        if (!written) error = "Cannot write file " + path;
        return written;
    }
    static std::atomic<unsigned> serial{0};
    const fs::path target(path);
    const fs::path temporary =
        target.parent_path() /
        (target.filename().string() + ".tmp" + std::to_string(serial++));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot create file " + temporary.string();
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            error = "Cannot write file " + path;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "Cannot replace file " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace zrk
