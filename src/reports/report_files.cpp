#include "reports/report_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "record/game_file.h"

namespace zrk {

namespace {

// A directory or a device opens like a file here but reads as nothing sensible.
bool isReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

bool readGameFileBytes(const std::string& path, std::string& bytes) {
    // One open and one fstat a file: a search over a large collection spends most of its time
    // asking the file system, not reading. The walk took only regular files, and the open does
    // not wait should a FIFO have taken a file's place since.
    const int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat info {};
    bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (good) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) good = false;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done); // a file that shrank meanwhile
    }
    ::close(fd);
    return good;
}

std::optional<std::string> readFirstLine(const std::string& path) {
    if (!isReadableFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line, line2;
    std::getline(in, line);
    if (in.bad()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Line 2 tells the text's encoding.
    std::getline(in, line2);
    if (in.bad()) return std::nullopt;
    return textIsUtf8(line2) ? asUtf8(line) : cp1252ToUtf8(line);
}

} // namespace zrk
