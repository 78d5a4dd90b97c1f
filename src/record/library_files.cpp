/*
 * Packs and unpacks the fixed-size library records, reads the library files whole or in pieces,
 * and reduces a game file's modification time to a 32-bit stamp. Records pass byte by byte through
 * putLittle and getLittle, so the layout does not depend on the machine's byte order.
 * fileTimeStamp and FileStamps share one stampOf, so a stamp taken one way can be compared with
 * one taken the other way. A FileStamps object carries its open directory from call to call, so
 * two threads must not use one object at the same time.
 */
#include "record/library_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/path_text.h"

namespace zrk {

namespace fs = std::filesystem;

namespace {

// Lowest byte first: 0x0102 in 4 bytes becomes 02 01 00 00. Bits above the given number of bytes
// are dropped.
void putLittle(char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t getLittle(const char* in, int bytes) {
    std::uint64_t value = 0;
    // The step through unsigned char matters where char is signed: a byte FF would otherwise widen
    // to a negative value and set all the higher bits.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Byte 0 is the length, 1 to 123 the text, 124 to 127 the stamp. A text over 123 bytes is cut
// there without notice to the caller.
void appendLibFile1Record(std::string& out, const std::string& text, std::uint32_t fileTime) {
    // Zeroed first, so the bytes between a short text and the stamp have a fixed value in the
    // file.
    char record[kLibFile1Record] = {};
    const size_t length = std::min<size_t>(text.size(), 123);
    record[0] = static_cast<char>(length);
    std::memcpy(record + 1, text.data(), length);
    putLittle(record + 124, fileTime, 4);
    out.append(record, sizeof record);
}

void appendLibFile2Record(std::string& out, std::int32_t fileNumber, std::int32_t nodeId,
                          PositionKey key) {
    char record[kLibFile2Record];
    putLittle(record, static_cast<std::uint32_t>(fileNumber), 4);
    putLittle(record + 4, static_cast<std::uint32_t>(nodeId), 4);
    putLittle(record + 8, key, 8);
    out.append(record, sizeof record);
}

std::optional<std::vector<LibFile1Entry>> readLibFile1(std::string_view bytes) {
    std::vector<LibFile1Entry> entries;
    entries.reserve(bytes.size() / kLibFile1Record);
    // A record is taken only when it fits whole: 300 bytes give two records and the last 44 are
    // ignored.
    for (size_t at = 0; at + kLibFile1Record <= bytes.size(); at += kLibFile1Record) {
        const char* record = bytes.data() + at;
        const auto length = static_cast<unsigned char>(record[0]);
        // Also keeps the copy of the text below from running into the stamp or past the record.
        if (length > 123) return std::nullopt;
        entries.push_back({std::string(record + 1, length),
                           static_cast<std::uint32_t>(getLittle(record + 124, 4))});
    }
    return entries;
}

// Does no range check: i must be below the record count. The casts through 32 bits bring a
// negative number back, FF FF FF FF as -1.
LibFile2Entry libFile2Entry(std::string_view bytes, size_t i) {
    const char* record = bytes.data() + i * kLibFile2Record;
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittle(record, 4))),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittle(record + 4, 4))),
            getLittle(record + 8, 8)};
}

bool readLibraryFile(const std::string& path, std::string& bytes) {
    if (!isReadableKind(path)) return false;
    const int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat info {};
    // Asked of the open descriptor, so kind and size belong to the very file being read, even if
    // the path is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            ok = got >= 0;
            if (got == 0) break; // the file got shorter while it was read
            if (ok) done += static_cast<size_t>(got);
        }
        // Drops the unread tail, so after a read error bytes holds just the part that arrived, and
        // the result is false.
        bytes.resize(done);
    }
    ::close(fd);
    return ok;
}

bool readLibraryFileInPieces(const std::string& path, size_t pieceSize,
                             const std::function<bool(std::string_view piece)>& piece) {
    if (!isReadableKind(path)) return false;
    const int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // pieceSize must be above 0: with an empty buffer the loop below would never reach a read, and
    // so never end.
    std::string buffer(ok ? pieceSize : 0, '\0');
    bool more = true;
    while (ok && more) {
        size_t done = 0;
        // One read may return less than asked, so the buffer is filled up before it is handed
        // over. With a pieceSize that is a multiple of the record size, no record is split between
        // two pieces.
        while (done < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0;
                more = false;
                break;
            }
            done += static_cast<size_t>(got);
        }
        // A piece cut off by a read error is withheld, and an end right on a piece boundary gives
        // no empty piece. 40 bytes in pieces of 16 arrive as 16, 16 and 8.
        if (ok && done > 0 && !piece(std::string_view(buffer.data(), done))) more = false;
    }
    ::close(fd);
    // Still true when piece itself stopped the reading.
    return ok;
}

namespace {

std::uint32_t stampOf(const struct stat& info) {
    // Seconds and nanoseconds folded into the 32 bits the record has room for: an edit in the
    // same second still changes the stamp on a file system that keeps nanoseconds.
    const auto seconds = static_cast<std::uint32_t>(info.st_mtim.tv_sec);
    const auto nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
    // The multiplier is odd, so different nanoseconds give different products in 32 bits, and two
    // times within one second never share a stamp. Times in different seconds may.
    return seconds ^ (nanoseconds * 2654435761u);
}

} // namespace

std::optional<std::uint32_t> fileTimeStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return stampOf(info);
}

FileStamps::~FileStamps() {
    if (directoryFd_ >= 0) ::close(directoryFd_);
}

// "/games/a.zrk" gives the directory "/games" and the name "a.zrk"; "/a.zrk" gives "/". A path
// with no directory part or no name is left to be used whole.
int FileStamps::directoryOf(const std::string& path, const char*& name) {
    const size_t nameStart = fileNameStart(path, Separators::SlashOnly);
    if (nameStart == 0 || nameStart == path.size()) return -1;
    // The directory without its last separator, except the root, which is that separator.
    const std::string_view directory(path.data(), nameStart == 1 ? 1 : nameStart - 1);
    // After a failed open the descriptor is -1, so the next call tries again even for the same
    // directory.
    if (directoryFd_ < 0 || directory != directory_) {
        if (directoryFd_ >= 0) ::close(directoryFd_);
        directory_.assign(directory);
        // O_PATH is enough for looking names up and needs no read permission on the directory
        // itself.
        directoryFd_ = ::open(directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // Points into path's own buffer, so it is valid only as long as path is unchanged.
    name = path.c_str() + nameStart;
    return directoryFd_;
}

std::optional<std::uint32_t> FileStamps::operator()(const std::string& path) {
    const char* name = nullptr;
    const int directory = directoryOf(path, name);
    // A directory that cannot be opened so is looked up by the whole path, as stat would.
    if (directory < 0) return fileTimeStamp(path);
    struct stat info {};
    // Flag 0 follows symbolic links as stat does, so both ways stamp the link's target.
    if (::fstatat(directory, name, &info, 0) != 0) return std::nullopt;
    return stampOf(info);
}

bool FileStamps::read(const std::string& path, std::string& bytes, std::uint32_t& stamp) {
    const char* name = nullptr;
    const int directory = directoryOf(path, name);
    // As openForReading opens it: a special file must not block the open.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = directory < 0 ? ::open(path.c_str(), flags) : ::openat(directory, name, flags);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // Taken before the first read: a write during the reading then leaves the file with a
        // later time than this stamp, so the change can still be noticed.
        stamp = stampOf(info);
        // Room for the size the file has, and a byte to find its end in; it may have grown.
        bytes.resize(static_cast<size_t>(info.st_size) + 1);
        size_t done = 0;
        for (;;) {
            // A read into no room would return 0 and pass for the end of the file. For an
            // unchanged file of 1000 bytes the buffer has 1001, and the second read finds the end
            // without doubling.
            if (done == bytes.size()) bytes.resize(bytes.size() * 2);
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0; // the end, or a read error in the middle of the file
                break;
            }
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return ok;
}

std::string libraryFilePath(const std::string& directory, const char* name) {
    const std::string wanted = lowered(name);
    std::error_code ec;
    // An unreadable directory sets ec and ends the loop instead of throwing, and the name as given
    // is returned. Of several names differing only in case, the first one listed wins.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        if (lowered(found) == wanted && it->is_regular_file(ec)) return it->path().string();
    }
    return (fs::path(directory) / name).string();
}

} // namespace zrk
